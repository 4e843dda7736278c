/*
 * Plays the farm's groundwork through the screen: harvesting and sowing, enlarging storages,
 * buying buildings and fields, and clearing obstacles. Reap and Sow pick fields by number and hand
 * them to SweepInGroups, which brings them into view and sweeps a tool over them group by group.
 * BuyBuildings and BuyFields decide from the shop's entries and the purse, then both buy through
 * BuyFromTheShop, which checks where each copy lands. The shortages in _shortSinceAnother are
 * counted while stale orders are skipped and are used up here when another building is bought.
 * What goes wrong on the way, such as a full storage or a shop that places nothing, ends in a
 * thrown Error.
 */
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
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/placement/place_commands.h"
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
#include "tools/journey/steps/farming/farm_needs.h"
#include "tools/journey/steps/farming/lesson_and_quests.h"
#include "tools/journey/steps/farming/newcomer.h"
#include "tools/journey/steps/farming/on_the_map.h"

namespace Tidewell {

// Passes the time that growing crops still need, then reaps. The clock is read again for each
// contract, so one whose time has come by then asks for no further suspension.
void Newcomer::HarvestWhatIsRipe() {
  for (const auto& field : ItemsOf("field"))
    for (const Ref<Contract>& contract : field->Model()->Contracts())
      if (contract && contract->IsProcessing() && contract->Timestamp() > ITimeService::Now()) {
        // The two seconds carry the clock past the contract's end rather than just up to it: a
        // crop with 30 seconds left suspends for 32.
        Engine::Current().Suspend(contract->Timestamp() - ITimeService::Now() + 2s);
        Player::Wait(1100ms);
      }
  Reap();
}

// A field without contracts, or with null ones alone, is not ripe.
bool Newcomer::IsRipe(const ILocationItemModel& field) {
  return std::ranges::any_of(field.Contracts(),
                             [](const Ref<Contract>& contract) { return contract && contract->IsCompleted(); });
}

// Not the opposite of IsRipe: a field still growing is neither ripe nor bare, so neither the
// sickle nor the seeds go to it. A field with no contracts at all is bare.
bool Newcomer::IsBare(const ILocationItemModel& field) {
  return std::ranges::none_of(field.Contracts(), [](const Ref<Contract>& contract) {
    return contract && (contract->IsProcessing() || contract->IsCompleted());
  });
}

// Numbers count from 1 and are places in the list that ItemsOf gives. SweepInGroups turns them
// back into fields with number - 1, so both must see the fields in the same order.
std::vector<int> Newcomer::FieldNumbers(bool (*is)(const ILocationItemModel&)) {
  std::vector<int> numbers;
  const LocationItems fields = ItemsOf("field");
  for (size_t number = 1; number <= fields.size(); ++number)
    if (is(*fields[number - 1]->Model())) numbers.push_back(static_cast<int>(number));
  return numbers;
}

// Sweeps the tool over the numbered fields for which the predicate holds, as many at a time as the
// screen shows unobstructed. The callback runs after each group and ends the sweeping by returning
// false. With 1 to 5 given and 3 and 5 out of view, the first group is 1, 2, 4 if FieldsAtATime
// allows three, and the next is led by 3.
void Newcomer::SweepInGroups(const std::string& tool, std::vector<int> numbers, bool (*is)(const ILocationItemModel&),
                             const auto& afterEach) {
  const LocationItems fields = ItemsOf("field");
  for (int group = 0; group < 20; ++group) {
    // The state is asked anew before each group, since an earlier sweep may have passed over
    // fields that were not counted in its group.
    std::erase_if(numbers, [&](int number) { return !is(*fields.at(number - 1)->Model()); });
    if (numbers.empty()) return;
    LookAt(fields.at(numbers.front() - 1));
    // It stands over the fields until it is collected: the next sweep's press no longer closes it unseen.
    if (IsShown("LevelUpPopupModel") || IsShown("ExperienceThresholdPopupModel")) Settle();
    Player::Reach(FieldTarget(numbers.front()));
    // The first field goes in without a look of its own, because Reach has just been called for
    // it. The group is therefore never empty, and each pass takes at least one number off the
    // list.
    std::vector<int> shown{numbers.front()};
    for (const int number : numbers | std::views::drop(1))
      if (shown.size() < FieldsAtATime && LookFor(FieldTarget(number)).Obstacle.empty()) shown.push_back(number);
    SweepFields(tool, shown);
    // Swept fields leave the list whether or not the tool worked on them, so a field that stays as
    // it was is not swept again and again.
    std::erase_if(numbers, [&](int number) { return Contains(shown, number); });
    if (!afterEach()) return;
  }
}

// Gathers the ripe fields and stops between groups once HasReached holds, which may leave ripe
// fields standing.
void Newcomer::Reap() {
  SweepInGroups("SickleBubble/Slot", FieldNumbers(IsRipe), IsRipe, [this] {
    Player::Wait(1s);
    // A full storage is looked for before Settle runs, while its popup is still on the screen as
    // the sweep left it.
    if (IsShown("StorageUpgradeBottomPopupModel")) {
      _journey.TakeScreenshot("full");
      throw Error(
          Format("a harvest found no room at level {}: {}\n{}", FarmersLevel()->LevelCount(), StorageLine(), _table));
    }
    Settle();
    return !HasReached();
  });
}

// Shares the bare fields out by need. A _sowing that is neither empty nor "newest" is itself the
// tool, and goes over all bare fields. Otherwise up to three unlocked crops that are lacking get
// fields first, and one more crop takes what is left. At least one crop must be unlocked, as the
// remainder starts from the first of them.
void Newcomer::Sow() {
  const std::vector<std::string> crops = Crops();
  // The number is the crop's place among all crops, locked ones included: the third of Crops() is
  // Seed#3 even if the second is still locked.
  const auto seed = [&](const std::string& crop) {
    return Format("Seed#{}", std::ranges::find(crops, crop) - crops.begin() + 1);
  };
  std::vector<std::string> unlocked;
  std::ranges::copy_if(crops, std::back_inserter(unlocked), IsUnlocked);
  const std::vector<int> bare = FieldNumbers(IsBare);
  const auto sow = [&](const std::string& crop, std::span<const int> fields) {
    SweepInGroups(seed(crop), {fields.begin(), fields.end()}, IsBare, [this] { return !CloseAShortage(); });
  };
  if (_sowing != "newest" && !_sowing.empty())
    return SweepInGroups(_sowing, bare, IsBare, [this] { return !CloseAShortage(); });

  std::vector<std::pair<std::string, int>> lacking;
  // What the animals eat counts as wanted beside what is asked for, so feed crops compete for the
  // fields on equal terms.
  std::vector<ConsumableInfo> wants = Asked();
  std::ranges::copy(FeedOf(FeedingsARound), std::back_inserter(wants));
  for (const auto& [uid, count] : Lacking(wants))
    if (Contains(unlocked, uid)) lacking.emplace_back(uid, count);
  // The negated count puts the greatest lack first.
  Sort(lacking, [](const auto& crop) { return -crop.second; });
  // The fields go to the crops lacking most one at a time, in turn, so that the crop that the orders want most of
  // leaves fields for the others.
  std::vector<std::pair<std::string, size_t>> shares;
  // Fields are rounded up from the lack: 7 wanted at a yield of 2 gives (7 + 1) / 2 = 4 fields.
  // YieldOf returns at least 1, so the division holds.
  for (const auto& [crop, count] : lacking | std::views::take(3))
    shares.emplace_back(crop, (count + YieldOf(crop) - 1) / YieldOf(crop));
  std::vector<size_t> given(shares.size(), 0);
  size_t handed = 0;
  // Each round gives one field to every crop still under its share, until the fields run out or a
  // round gives none. Shares of 4, 2 and 1 over 5 bare fields come out as 2, 2 and 1.
  for (bool wanted = true; wanted && handed < bare.size();) {
    wanted = false;
    for (size_t crop = 0; crop < shares.size() && handed < bare.size(); ++crop)
      if (given[crop] < shares[crop].second) {
        ++given[crop];
        ++handed;
        wanted = true;
      }
  }
  // The crops take consecutive stretches of the bare fields. The given numbers add up to no more
  // than bare.size(), so the span is never cut beyond its end, and a crop given none sweeps
  // nothing.
  std::span<const int> left = bare;
  for (size_t crop = 0; crop < shares.size(); ++crop) {
    sow(shares[crop].first, left.first(given[crop]));
    left = left.subspan(given[crop]);
  }
  // Of crops held alike, the newer; or the newest of all, when that is asked.
  std::string rest = unlocked.front();
  // The <= lets a later crop win a tie: with 4, 2 and 2 in store the third is chosen.
  for (const std::string& crop : unlocked)
    if (Count(crop) <= Count(rest)) rest = crop;
  if (_sowing == "newest") rest = unlocked.back();
  if (!left.empty()) sow(rest, left);
}

// Seeds cost coins: a sweep that runs out of them meets the offer of the rest for diamonds, which a newcomer closes,
// sowing no more until the coins come.
bool Newcomer::CloseAShortage() {
  // True means that the offer was there and has been closed. Sow's callbacks negate it, so a
  // shortage ends the sweep under way.
  if (!IsShown("SpendConsumablePopupModel/Close")) return false;
  _shortOfCoins += Format("{}at level {}", _shortOfCoins.empty() ? "" : ", ", FarmersLevel()->LevelCount());
  Player::Tap("SpendConsumablePopupModel/Close");
  Player::Wait(500ms);
  return true;
}

// Finds how much of the crop itself its contract gives, passing over any other goods attached. A
// contract that doesn't name the crop, or names it with a count below 1, counts as 1.
int Newcomer::YieldOf(const std::string& crop) {
  for (const auto& attachment :
       Assets::Load<ContractConfig>("Contracts/" + crop)->GetAttachmentContainer()->GetAttachments())
    if (const auto goods = As<IItemConsumableAttachment>(attachment);
        goods && goods->GetItemConsumableConfig() && goods->GetItemConsumableConfig()->Uid() == crop)
      return std::max(1, goods->Count());
  return 1;
}

// Upgrades each storage as long as its materials last, one level for each turn of the loop.
void Newcomer::Enlarge() {
  for (const Storage& storage : Storages()) {
    while (CanEnlarge(storage.Kind)) {
      // The capacity from before the taps is the proof of the upgrade. Without growth the throw
      // also ends a loop that could otherwise go round forever on unspent materials.
      const int capacity = Await(StorageUtility::GetCapacity(storage.Kind));
      LookAt(ItemsOf(storage.Uid).at(0));
      Player::Tap(Format("item:{}", storage.Uid));
      Player::Tap("Enlarge");
      Player::Tap("Upgrade");
      Player::ExpectNo("Materials");
      Player::Wait(500ms);
      if (Await(StorageUtility::GetCapacity(storage.Kind)) <= capacity)
        throw Error(Format("the {} has not grown with its materials", storage.Uid));
    }
  }
}

// Buys at most one of each building in a call. The first of a kind may take the last coin, while a
// further one waits for full fields, a proven shortage and a reserve. BuyFields in turn waits for
// the first of each unlocked kind, so the order is first buildings, then fields, then further
// buildings.
void Newcomer::BuyBuildings() {
  const auto shop = LocationItemsUtility::Provider()->TryGetModule<IShopItemsModule>();
  const int level = FarmersLevel()->LevelCount();
  for (const std::string& building : Buildings) {
    const auto entry = shop->GetShopItemInfo(building);
    if (!entry || entry->UnlockLevel() > level) continue;
    const LocationItems standing = ItemsOf(building);
    const auto standingCount = static_cast<int>(standing.size());
    // The price is asked for with the number already standing, so it is that of the next copy and
    // not of the first.
    const ConsumableInfo price = entry->GetItemPrice(level, standingCount);
    int kept = 0;
    if (!standing.empty()) {
      // Another once the shop offers one and what it makes has been short; a yard, once those of its kind are full.
      const bool isYard = standing.front()->Config()->HasStateConfig<YardStateConfig>();
      if (standingCount >= entry->GetMaxItemQuantity(level) ||
          (isYard && !std::ranges::all_of(standing, [](const Ref<ILocationItem>& yard) { return IsFull(*yard); })) ||
          std::ranges::none_of(GoodsOf(standing.front()), [&](const std::string& good) {
            // Shortages count for a single good: two goods short once each do not add up to two.
            // One good at ShortagesForAnother is enough.
            return _shortSinceAnother[good] >= ShortagesForAnother;
          }))
        continue;
      // The fields come first: nearly every order asks for their crops.
      const auto fields = shop->GetShopItemInfo("field");
      if (fields && static_cast<int>(ItemsOf("field").size()) < fields->GetMaxItemQuantity(level)) continue;
      kept = CoinsKeptAtTheMarket;
    }
    // With 500 held and a price of 450, a first building is bought, as 50 is not below 0. A
    // further one is bought only if the reserve is 50 or less.
    if (Count(price.ItemConsumableConfig->Uid()) - price.Count < kept) continue;
    BuyFromTheShop(*shop, building);
    // Buying a further building clears the shortages of its goods, so the next one needs a full
    // count of new ones. A first building clears nothing.
    for (const std::string& good : standing.empty() ? std::vector<std::string>{} : GoodsOf(standing.front()))
      _shortSinceAnother.erase(good);
    _buildingsBought += Format("{}{} at level {}", _buildingsBought.empty() ? "" : ", ", building, level);
  }
}

// Buys in one visit as many fields as the level allows and the coins above the reserve pay for,
// but none while an unlocked building has yet to be put up.
void Newcomer::BuyFields() {
  const auto shop = LocationItemsUtility::Provider()->TryGetModule<IShopItemsModule>();
  const auto entry = shop->GetShopItemInfo("field");
  const int level = FarmersLevel()->LevelCount();
  if (!entry || std::ranges::any_of(Buildings, [&](const std::string& building) {
        const auto offered = shop->GetShopItemInfo(building);
        return offered && offered->UnlockLevel() <= level && ItemsOf(building).empty();
      }))
    return;
  const int standing = static_cast<int>(ItemsOf("field").size());
  int copies = 0;
  // Adds up the prices copy by copy, since each may differ with the number standing. If the
  // reserve were 30, then 100 coins and prices of 20, 30 and 40 would leave 80, 50 and 10, so two
  // copies are bought.
  for (int coins = Count("coin"); standing + copies < entry->GetMaxItemQuantity(level); ++copies) {
    coins -= entry->GetItemPrice(level, standing + copies).Count;
    if (coins < CoinsKeptAtTheMarket) break;
  }
  if (copies == 0) return;
  BuyFromTheShop(*shop, "field", copies);
  // Counted on the map rather than taken from the request, so the note holds the true number even
  // when the check below throws.
  const int bought = static_cast<int>(ItemsOf("field").size()) - standing;
  _fieldsBought += Format("{}{} at level {}", _fieldsBought.empty() ? "" : ", ", bought, level);
  if (bought < copies) throw Error(Format("the shop placed {} of {} fields", bought, copies));
}

// A bought copy stands by those of its kind, a field by the block, not off on a meadow of its own; further off only
// where no ground beside its kind has the room that the shop asks of a place there, as a yard finds on a full farm.
namespace {

// Throws only when a new copy stands too far off and a nearer place had room. Without an earlier
// copy there is nothing to measure from.
void ExpectBesideItsKind(const std::string& uid, const LocationItems& standing, const LocationItems& now) {
  constexpr int Reach = 5;  // Cells from the nearest of its kind: across a path, not a meadow away.
  if (standing.empty()) return;
  // The distance is the larger of the two axis offsets: a cell 3 across and 4 down from its
  // neighbour is 4 apart, within Reach.
  const auto apart = [&](Vector2Int cell) {
    int nearest = std::numeric_limits<int>::max();
    for (const auto& other : standing) {
      const Vector2Int offset = other->Model()->AxialPosition() - cell;
      nearest = std::min(nearest, std::max(std::abs(offset.X), std::abs(offset.Y)));
    }
    return nearest;
  };
  for (const auto& item : now) {
    if (std::ranges::find(standing, item) != standing.end()) continue;
    const Vector2Int cell = item->Model()->AxialPosition();
    const int nearest = apart(cell);
    if (nearest <= Reach) continue;
    const auto product = item->Config()->TryGetTrait<IShopProductTrait>();
    // The search ranges up to 10 cells around each earlier copy, but Accepts lets through only
    // places within 5 of the nearest one, so a hit is a place that would have passed this check.
    for (const auto& other : standing)
      if (const auto room = FindOptimalLocationPositionCommand{
              .StartPosition = other->Model()->AxialPosition(),
              .Dimensions = item->Dimensions(),
              .MaximalRange = 2 * Reach,
              .RoomFor = uid,
              .Room = PlacingRoom::InSight,
              .Look = product ? product->Preview() : nullptr,
              .Accepts = [&](Vector2Int place) {
                return apart(place) <= Reach;
              }}.Find())
        throw Error(
            Format("the shop offers a {} at {},{}, {} cells from the nearest of its kind, though {},{} has room", uid,
                   cell.X, cell.Y, nearest, room->X, room->Y));
  }
}

}  // namespace

// Buys the given number of copies in one visit. The entry is found by its localized name in
// quotes, so the text on the screen must match the localization.
void Newcomer::BuyFromTheShop(const IShopItemsModule& shop, const std::string& uid, int copies) {
  const std::string name = '"' + LocalizationUtility::Localize(Format("town_item.{}.name", uid)) + '"';
  Player::Tap("TownScreen/Shop");
  Player::Tap(Format("ShopPopupModel/{}", TabOf(shop, uid)));
  // From the top of the list down, as far as the entry.
  for (int scroll = 0; scroll < 3; ++scroll) Player::Drag({"300,250", "300,650"});
  for (int scroll = 0; scroll < 6 && !IsShown(name); ++scroll) {
    Player::Wait(1s);
    if (!IsShown(name)) Player::Drag({"300,600", "300,300"});
  }
  Player::Wait(1s);
  Player::Tap(name);
  for (int copy = 0; copy < copies; ++copy) {
    // Taken again for each copy, so a copy placed a moment ago counts as standing when the next
    // one's distance is measured.
    const LocationItems standing = ItemsOf(uid);
    Player::Wait(1s);
    const Sighting placing = LookFor("Mover");
    if (!placing.IsVisible) throw Error(Format("the shop offers a {} that {}", uid, placing.Obstacle));
    Player::Tap("Yes");
    Player::Wait(1s);
    const LocationItems now = ItemsOf(uid);
    if (now.size() == standing.size()) throw Error(Format("the shop offers a {} where it cannot stand", uid));
    ExpectBesideItsKind(uid, standing, now);
  }
  // After the last copy the shop may still be offering another, which is declined here.
  if (IsShown("ShopConfirmPlacePopupModel/No")) Player::Tap("ShopConfirmPlacePopupModel/No");
  Player::Wait(1s);
}

// HasReached is asked before every obstacle, because Use settles what each one brings and the goal
// may be met midway.
void Newcomer::ClearTheMeadow() {
  if (!_clearsTheMeadow) return;
  for (const auto& bush : ItemsOf("bush")) {
    if (HasReached()) return;
    Use(bush, "");
  }
  const StorageKind barn = Global::Config::Kind::ProductsStorage();
  // Read once, after the bushes and before the tools come out. More than 10 places must be free:
  // 39 of 50 filled will do, 40 will not.
  const bool barnHasRoom = Await(StorageUtility::GetCapacity(barn)) - Await(StorageUtility::GetStoreCount(barn)) > 10;
  for (const auto& [uid, tool] : {std::pair{"stump", "axe"}, {"stone", "pickaxe"}, {"boulder", "pickaxe"}})
    for (const auto& obstacle : ItemsOf(uid))
      if (!HasReached() && barnHasRoom && Count(tool) > 0) Use(obstacle, "DestroyableBubbleModel/Slot");
  // The sea chests that the tide brings now and then are left for the orders to lead the income.
  for (const char* uid : {"wooden_chest", "iron_chest"})
    for (const auto& chest : ItemsOf(uid)) {
      // The cast gives null for a chest whose active state is another one, and such a chest is
      // passed over.
      const auto state = As<ChestState>(chest->ActiveState());
      if (!HasReached() && state && Count("chest_key") >= state->CostKeyCount()) Use(chest, "UnlockBubbleModel/Key");
    }
  for (const auto& cottage : ItemsOf("tumbledown_cottage")) {
    const auto state = As<RepairItemState>(cottage->ActiveState());
    if (!HasReached() && state && HasAll(state->Requirements())) Use(cottage, "Confirm");
  }
  for (const auto& thicket : ItemsOf("northern_thicket"))
    if (!HasReached() && Count("coin") >= 1200) Use(thicket, "Confirm");
}

// Taps an item and then the button named by the second argument, if it shows; an empty name means
// that the tap alone does the work. It gives up quietly when the item can't be tapped, so callers
// must not take the item as used.
void Newcomer::Use(const Ref<ILocationItem>& item, const std::string& then) {
  // Callers walk a list made beforehand, and an item in it may have gone since.
  if (HasLeftTheMap(*item)) return;
  LookAt(item);
  const std::string target = Format("item:{}", item->Model()->Uid());
  if (!LookFor(target).Obstacle.empty()) return;  // Under a bubble, or off the screen: another round.
  Player::Tap(target);
  Player::Wait(600ms);
  if (!then.empty() && IsShown(then))
    Player::Tap(then);
  else if (IsShown("Veil"))
    Player::Back();  // Whatever else opened, such as a neighbour's popup.
  Player::Wait(2s);
  Settle();
}

}  // namespace Tidewell
