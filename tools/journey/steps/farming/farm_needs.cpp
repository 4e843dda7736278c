/*
 * Works out what the farm has in store, what its open orders ask for, and what is missing between
 * the two. Nothing is remembered between calls: each function reads the session again, so an
 * answer holds only until the farm next changes. The open orders are the root of the demand, and
 * the recipes of the buildings that stand turn a demand for products into one for their
 * ingredients. The checks on spending then weigh a cost against that demand, while the last
 * functions look up what buildings, the shop and the screen offer.
 */
#include "tools/journey/steps/farming/farm_needs.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <ranges>
#include <regex>
#include <span>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/assets/assets.h"
#include "engine/loop/engine.h"
#include "engine/render/screen.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/market/market_slot.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/piggy_bank/piggy_bank_offer.h"
#include "game/commerce/offers/popups/base_offer_popup_model.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/core/collections/lists.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/animals/yard_state_config.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/energy/cafeteria/energy_factory_model.h"
#include "game/economy/factories/factory_state_config.h"
#include "game/economy/fields/field_state_config.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_utility.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/world/chest_state.h"
#include "game/location_items/world/repair_item_state.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/orders/state/i_order_state.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_messages.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_service.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"
#include "tools/journey/steps/farming/on_the_map.h"

namespace Tidewell {
namespace {

// The givers whose orders a newcomer fills.
constexpr OrderType GivingTypes[] = {OrderType::Boat,     OrderType::Tunnel,   OrderType::Paddler,
                                     OrderType::Paddler2, OrderType::BeachGuy, OrderType::BeachGirl};

// Orders come out giver by giver in the sequence of GivingTypes. That sequence matters to Lacking,
// which hands the stock to the earlier orders first. Without an orders provider the list is empty,
// so callers see a farm of which nothing is asked.
std::vector<Ref<IOrder>> OpenOrders() {
  std::vector<Ref<IOrder>> open;
  const auto orders = Session::Provider::TryGet<IOrdersProvider>();
  if (!orders) return open;
  for (const OrderType type : GivingTypes)
    for (const Ref<IOrder>& order : orders->GetOrders(type))
      if (order->State() == OrderState::Idle) open.push_back(order);
  return open;
}

}  // namespace

std::vector<Storage> Storages() {
  return {{"silo", Global::Config::Kind::SiloStorage()}, {"barn", Global::Config::Kind::ProductsStorage()}};
}

std::string StorageLine() {
  std::string line;
  for (const Storage& storage : Storages()) {
    const auto settings = Await(StorageUtility::GetStorageConfigsContainer(storage.Kind));
    // The level is the held count of the storage's own level consumable, not a field of the
    // storage.
    line += Format("{}{} {}/{} (level {})", line.empty() ? "" : ", ", storage.Uid,
                   Await(StorageUtility::GetStoreCount(storage.Kind)), Await(StorageUtility::GetCapacity(storage.Kind)),
                   Count(settings->StorageLevelConsumableConfig()->Uid()));
  }
  return line;
}

std::string YardsLine() {
  std::string line;
  for (const char* uid : {"chicken_coop", "cow_shed"}) {
    int animals = 0, room = 0;
    // Yards of one kind are added together: two coops with 5 and 3 animals and room for 5 each
    // read "chicken_coop 8/10". A kind that does not stand keeps a room of 0 and is left out of
    // the line.
    for (const auto& yard : ItemsOf(uid)) {
      animals += static_cast<int>(yard->Model()->Contracts().size());
      room += yard->Config()->GetStateConfigs<YardStateConfig>().at(0)->MaxAnimalsCount();
    }
    if (room > 0) line += Format("{}{} {}/{}", line.empty() ? "" : ", ", uid, animals, room);
  }
  return line;
}

bool CanEnlarge(StorageKind kind) {
  const auto upgrades = Await(StorageUtility::GetStorageConfigsContainer(kind))->GetStorageUpgradesConfig();
  const auto next = Await(StorageUtility::GetRelativeStorageUpgradeInfo(upgrades, kind, 1));
  // A next level that holds no more than the present one counts as no next level.
  if (next->Capacity() <= Await(StorageUtility::GetCapacity(kind))) return false;
  // A price whose config does not load counts as not held, so the answer is then false. An empty
  // price list passes.
  return std::ranges::all_of(next->UpgradePriceInfos(), [](const ConsumableQuantityInfo& price) {
    const auto config = Await(price.TryLoadConsumableConfig<ConsumableConfig>());
    return config && Count(config->Uid()) >= price.Count();
  });
}

bool IsUnlocked(const std::string& uid) {
  // The level is inclusive: a good of level 7 is unlocked on reaching level 7.
  return Assets::Load<ItemConsumableConfig>("Consumables/" + uid)->Level() <= FarmersLevel()->LevelCount();
}

bool HasAll(const std::vector<ConsumableInfo>& costs) {
  return std::ranges::all_of(
      costs, [](const ConsumableInfo& cost) { return Count(cost.ItemConsumableConfig->Uid()) >= cost.Count; });
}

// Counts only what orders name directly, adding up repeats. The ingredients of an ordered product
// are not in it; Lacking and YardGoodsWanted follow those.
int Wanted(const std::string& uid) {
  int wanted = 0;
  for (const Ref<IOrder>& order : OpenOrders())
    for (const ConsumableInfo& entry : order->RequiredItems())
      if (entry.ItemConsumableConfig && entry.ItemConsumableConfig->Uid() == uid) wanted += entry.Count;
  return wanted;
}

std::map<std::string, Recipe> Recipes() {
  std::map<std::string, Recipe> recipes;
  const auto add = [&](const Ref<ContractConfig>& contract) {
    Recipe recipe{contract->CostConsumableInfos};
    // The yield is read from the attachment that gives the contract's own product; attachments
    // that give other goods are passed over. Without a match it stays 1, and the lower bound of 1
    // keeps the divisions by Yield valid.
    for (const auto& attachment : contract->GetAttachmentContainer()->GetAttachments())
      if (const auto goods = As<IItemConsumableAttachment>(attachment);
          goods && goods->GetItemConsumableConfig() && goods->GetItemConsumableConfig()->Uid() == contract->Uid())
        recipe.Yield = std::max(1, goods->Count());
    // The first recipe of a product is kept, so a second building of the same kind changes
    // nothing.
    recipes.emplace(contract->Uid(), std::move(recipe));
  };
  // Fields are not among these, so crops get no recipe and the walks through recipes end at them.
  // The products of a building that does not stand have no entry either, and end a walk in the
  // same way.
  for (const std::string& building : {"bakery", "feed_mill", "dairy", "chicken_coop", "cow_shed"})
    for (const auto& item : ItemsOf(building)) {
      for (const auto& factory : item->Config()->GetStateConfigs<FactoryStateConfig>())
        for (const AssetReference& contract : factory->ContractConfigReferences())
          add(Await(LoadConfigCommand<ContractConfig>(contract).Execute()));
      for (const auto& yard : item->Config()->GetStateConfigs<YardStateConfig>())
        add(Await(LoadConfigCommand<ContractConfig>(yard->ContractConfigReference()).Execute()));
    }
  return recipes;
}

std::vector<ConsumableInfo> Asked() {
  std::vector<ConsumableInfo> asked;
  for (const Ref<IOrder>& order : OpenOrders()) std::ranges::copy(order->RequiredItems(), std::back_inserter(asked));
  return asked;
}

// The item must have a yard config, or at(0) throws; GoodsOf checks for one before it calls this.
Ref<ContractConfig> ProductOf(const ILocationItem& yard) {
  const auto& config = *yard.Config()->GetStateConfigs<YardStateConfig>().at(0);
  return Await(LoadConfigCommand<ContractConfig>(config.ContractConfigReference()).Execute());
}

bool IsFull(const ILocationItem& yard) {
  return static_cast<int>(yard.Model()->Contracts().size()) >=
         yard.Config()->GetStateConfigs<YardStateConfig>().at(0)->MaxAnimalsCount();
}

std::vector<ConsumableInfo> FeedOf(int feedings) {
  std::vector<ConsumableInfo> feed;
  for (const char* uid : {"chicken_coop", "cow_shed"})
    for (const auto& yard : ItemsOf(uid)) {
      // Each cost is taken by value because its count is scaled below, and the loaded config must
      // keep its own.
      for (ConsumableInfo cost : ProductOf(*yard)->CostConsumableInfos) {
        // A feed cost of 1, 2 feedings and 5 animals make 10. An empty yard makes 0 and adds no
        // entry.
        cost.Count *= feedings * static_cast<int>(yard->Model()->Contracts().size());
        if (cost.Count > 0) feed.push_back(cost);
      }
    }
  return feed;
}

std::map<std::string, int> Lacking() { return Lacking(Asked()); }

std::map<std::string, int> Lacking(const std::vector<ConsumableInfo>& wants) {
  const std::map<std::string, Recipe> recipes = Recipes();
  std::map<std::string, int> held, lacking;
  const auto need = [&](this const auto& self, const std::string& uid, int count, int depth) -> void {
    // The stock of a good is counted when it is first met and drawn down from then on, across all
    // wants and depths, so that no unit in store covers two needs.
    const auto [stored, fresh] = held.try_emplace(uid, 0);
    if (fresh) stored->second = Count(uid);
    const int taken = std::min(stored->second, count);
    stored->second -= taken;
    // A need met from the store ends here, without an entry, so the result holds only goods that
    // fall short.
    if (count == taken) return;
    lacking[uid] += count - taken;
    const auto recipe = recipes.find(uid);
    // The shortfall is already noted when the walk stops. Goods at depths 0 to 2 are broken down
    // into ingredients, those at depth 3 are only counted, which also bounds recipes that lead
    // back to themselves.
    if (recipe == recipes.end() || depth >= 3) return;
    // Runs are rounded up: 5 missing at a yield of 2 take (5 + 2 - 1) / 2 = 3 runs, and the
    // ingredients are needed for all 3.
    const int runs = (count - taken + recipe->second.Yield - 1) / recipe->second.Yield;
    for (const ConsumableInfo& cost : recipe->second.Costs)
      if (cost.ItemConsumableConfig) self(cost.ItemConsumableConfig->Uid(), runs * cost.Count, depth + 1);
  };
  for (const ConsumableInfo& entry : wants)
    if (entry.ItemConsumableConfig) need(entry.ItemConsumableConfig->Uid(), entry.Count, 0);
  return lacking;
}

bool IsFeed(const std::string& recipe) { return recipe == "chicken_feed" || recipe == "cow_feed"; }

bool TakesFeed(const Recipe& recipe) {
  return std::ranges::any_of(recipe.Costs, [](const ConsumableInfo& cost) {
    return cost.ItemConsumableConfig && IsFeed(cost.ItemConsumableConfig->Uid());
  });
}

std::map<std::string, int> YardGoodsWanted() {
  const std::map<std::string, Recipe> recipes = Recipes();
  std::map<std::string, int> wanted;
  const auto take = [&](this const auto& self, const std::string& uid, int count, int depth) -> void {
    const auto recipe = recipes.find(uid);
    if (recipe == recipes.end() || depth >= 3) return;
    // The walk stops at a good made from feed, so neither the feed nor its crops are listed.
    // Unlike Lacking, nothing in store is subtracted: this is the whole demand.
    if (TakesFeed(recipe->second)) {
      wanted[uid] += count;
      return;
    }
    const int runs = (count + recipe->second.Yield - 1) / recipe->second.Yield;
    for (const ConsumableInfo& cost : recipe->second.Costs)
      if (cost.ItemConsumableConfig) self(cost.ItemConsumableConfig->Uid(), runs * cost.Count, depth + 1);
  };
  for (const Ref<IOrder>& order : OpenOrders())
    for (const ConsumableInfo& entry : order->RequiredItems())
      if (entry.ItemConsumableConfig) take(entry.ItemConsumableConfig->Uid(), entry.Count, 0);
  return wanted;
}

bool Spares(const std::vector<ConsumableInfo>& costs) {
  return std::ranges::all_of(costs, [](const ConsumableInfo& cost) {
    // With 10 in store and 6 asked for, a cost of 4 passes and a cost of 5 does not. For a good
    // that no order asks for, it is enough that the store covers the cost.
    return !cost.ItemConsumableConfig ||
           Count(cost.ItemConsumableConfig->Uid()) - cost.Count >= Wanted(cost.ItemConsumableConfig->Uid());
  });
}

bool SparesForCooking(size_t place) {
  const auto cafeteria = ProfileServiceUtility::GetModel<IEnergyFactoryModel>();
  if (!cafeteria) return true;
  const auto dishes = cafeteria->GetOrders();
  // A place past the last dish, like a missing cafeteria, takes nothing from the orders and so
  // passes.
  if (place >= dishes.size()) return true;
  const std::string& ingredient = dishes[place].Ingredient;
  return Count(ingredient) - dishes[place].IngredientCount >= Wanted(ingredient);
}

std::vector<std::string> ContractUids(const std::vector<AssetReference>& contracts) {
  std::vector<std::string> uids;
  for (const AssetReference& contract : contracts)
    uids.push_back(Await(LoadConfigCommand<ContractConfig>(contract).Execute())->Uid());
  return uids;
}

std::vector<std::string> RecipesOf(const Ref<ILocationItem>& item) {
  std::vector<std::string> recipes;
  for (const auto& factory : item->Config()->GetStateConfigs<FactoryStateConfig>())
    std::ranges::copy(ContractUids(factory->ContractConfigReferences()), std::back_inserter(recipes));
  return recipes;
}

std::vector<std::string> GoodsOf(const Ref<ILocationItem>& item) {
  if (item->Config()->HasStateConfig<YardStateConfig>()) return {ProductOf(*item)->Uid()};
  return RecipesOf(item);
}

std::vector<std::string> Crops() {
  // Reads the first field only; at(0) throws when no field stands.
  return ContractUids(
      ItemsOf("field").at(0)->Config()->GetStateConfigs<FieldStateConfig>().at(0)->ContractConfigReferences());
}

// The first tab that lists the item wins. An item that no tab lists throws, so a caller never gets
// an empty name.
std::string TabOf(const IShopItemsModule& shop, const std::string& uid) {
  for (const auto& tab : shop.ShopTabInfos())
    if (std::ranges::any_of(tab->GetShopItemInfos(), [&](const auto& entry) { return entry->ShopItemUid() == uid; }))
      return std::string(EnumName(tab->GroupType()));
  throw Error("the shop has no " + uid);
}

// Reads the text of the screen, not the model, so the yard's bubble has to be open. Otherwise both
// numbers are 0.
std::pair<int, int> AnimalsInYard() {
  static const std::regex count(R"re(YardBubbleModel/Body/Animals "(\d+)/(\d+)")re");
  std::smatch found;
  // The text needs a name of its own because the matches point into it and are read after the
  // search.
  const std::string screen = DescribeScreen();
  if (!std::regex_search(screen, found, count)) return {0, 0};
  return {std::stoi(found[1]), std::stoi(found[2])};
}

}  // namespace Tidewell
