/*
 * Keeps the newcomer's fruit trees: it buys trees for fruit that open boat orders lack, and works
 * through the trees already standing. PlantTrees runs in two passes, first gathering per shop tree
 * how much fruit is lacking, then working out how many copies the coins allow and buying them.
 * PickFruit visits the standing trees one by one, harvesting the ripe and felling the old. A tree
 * counts as a fruit tree by the state config it carries, both on the map and in the shop.
 */
#include <algorithm>
#include <map>

#include "base/text/format.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/catalogue/shop_item_yielding.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/fruit_trees/fruit_tree_state_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/storage/storage_kind.h"
#include "game/economy/storage/storage_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/states/state.h"
#include "game/orders/model/i_order.h"
#include "game/orders/model/order_state.h"
#include "game/orders/model/order_type.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/asset_references.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"
#include "tools/journey/steps/farming/newcomer.h"
#include "tools/journey/steps/farming/on_the_map.h"

namespace Tidewell {
namespace {

bool IsFruitTree(const ILocationItem& item) { return item.Config()->HasStateConfig<FruitTreeStateConfig>(); }

LocationItems FruitTrees() {
  return Where(LocationItemsUtility::Provider()->GetLocationItems(),
               [](const Ref<ILocationItem>& item) { return IsFruitTree(*item); });
}

// The shop entry holds a reference to its item's config, so the config is loaded before it can be
// tested. One that does not load counts as no fruit tree, and PlantTrees then passes the entry
// over.
bool IsFruitTreeEntry(const IShopItemInfo& entry) {
  const auto config = Await(TryLoad<BaseLocationItemConfig>(entry.GetShopItemView().LocationItemConfigReference()));
  return config && config->HasStateConfig<FruitTreeStateConfig>();
}

}  // namespace

void Newcomer::PlantTrees() {
  const auto orders = Session::Provider::TryGet<IOrdersProvider>();
  const auto shop = LocationItemsUtility::Provider()->TryGetModule<IShopItemsModule>();
  if (!orders || !shop || FarmersLevel()->LevelCount() < PlantsTreesFrom) return;
  std::map<std::string, int> lacking;  // By the shop's tree, the most fruit that one open order lacks.
  for (const Ref<IOrder>& order : orders->GetOrders(OrderType::Boat)) {
    if (order->State() != OrderState::Idle) continue;
    for (const ConsumableInfo& item : order->RequiredItems()) {
      const std::string uid = item.ItemConsumableConfig->Uid();
      // An order for 5 with 2 in store gives 3; zero or less means the store already covers this
      // order.
      const int missing = item.Count - Count(uid);
      if (missing <= 0 || FindLocationItemYielding(uid)) continue;
      const std::string tree = Await(FindShopItemYielding(uid));
      const auto entry = tree.empty() ? nullptr : shop->GetShopItemInfo(tree);
      // The largest lack counts, not the sum: orders lacking 3 and 5 of the same fruit leave 5
      // here. A tree seen for the first time starts at 0.
      if (entry && IsFruitTreeEntry(*entry)) lacking[tree] = std::max(lacking[tree], missing);
    }
  }
  const int level = FarmersLevel()->LevelCount();
  for (const auto& [tree, missing] : lacking) {
    const auto entry = shop->GetShopItemInfo(tree);
    if (entry->UnlockLevel() > level) continue;
    const int standing = static_cast<int>(ItemsOf(tree).size());
    int copies = 0;
    // Plans the copies before anything is bought. Were a harvest 3 fruit, a lack of 7 would take
    // three copies, as 0, 3 and 6 are all below 7. The shop's limit for this level counts the
    // standing trees too.
    for (int coins = Count("coin");
         copies * FruitOfAHarvest < missing && standing + copies < entry->GetMaxItemQuantity(level); ++copies) {
      // The price is asked for the place this copy would take, after the standing trees and the
      // copies planned so far, so a price that rises with each copy is reckoned rightly.
      const ConsumableInfo price = entry->GetItemPrice(level, standing + copies);
      // A price in anything but coins ends the plan, as does one that would cut into the coins
      // kept for the market. The local sum shrinks with each planned copy, so the copies are
      // weighed together.
      if (price.ItemConsumableConfig->Uid() != "coin" || coins - price.Count < CoinsKeptAtTheMarket) break;
      coins -= price.Count;
    }
    if (copies == 0) continue;
    // A tree is placed one at a time: the shop does not go on to the next copy as it does for fields.
    for (int copy = 0; copy < copies; ++copy) BuyFromTheShop(*shop, tree);
    // Entries are joined by commas, in the form "2 tree at level 9, 1 other at level 9".
    _treesBought += Format("{}{} {} at level {}", _treesBought.empty() ? "" : ", ", copies, tree, level);
  }
}

void Newcomer::PickFruit() {
  const StorageKind silo = StorageKind::Silo();
  for (const Ref<ILocationItem>& tree : FruitTrees()) {
    if (HasReached()) return;
    const auto state = tree->ActiveState();
    // A tree whose active state no longer rests on a fruit tree config has grown old. Without an
    // active state it is not taken for old.
    const bool isOld = state && !As<FruitTreeStateConfig>(state->GetBaseConfig());
    const bool isRipe = std::ranges::any_of(
        tree->Model()->Contracts(), [](const Ref<Contract>& contract) { return contract && contract->IsCompleted(); });
    // Asked anew for each tree, since every harvest fills the silo further. Felling needs no room,
    // so an old tree is visited even when the silo is full.
    const bool hasRoom =
        Await(StorageUtility::GetCapacity(silo)) - Await(StorageUtility::GetStoreCount(silo)) >= FruitOfAHarvest;
    if (!isOld && !(isRipe && hasRoom)) continue;
    LookAt(tree);
    const std::string target = TargetOf(*tree);
    if (!LookFor(target).Obstacle.empty()) continue;  // Under a bubble, or off the screen: another round.
    Player::Tap(target);
    Player::Wait(600ms);
    // An old tree is felled for a few coins, which frees its ground.
    const std::string then = isOld ? "Confirm" : "IconBubbleModel/Slot";
    // If the expected button did not come up but some other popup did, Back clears it so that the
    // next tree can be tapped.
    if (IsShown(then))
      Player::Tap(then);
    else if (IsShown("Veil"))
      Player::Back();
    Player::Wait(1s);
    Settle();
  }
}

}  // namespace Tidewell
