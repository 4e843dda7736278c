/*
 * Converts orders between the legacy form, whose rewards are split over Gives and GivesVector, and
 * the current one with a single Gives map. Both directions copy the order first and then rebuild
 * its rewards under the other side's names. For items with orders this runs after the conversion
 * of the contracts, and only if that gave a result.
 */
#include "game/core/collections/maps.h"
#include "game/core/global/global_constants.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/items/order.h"
#include "game/profile/migration/items/location_item_migration_data.h"

namespace Tidewell {
namespace {

namespace Keys = Global::Network::TableKeys;

// The legacy client's names, and the only rewards that it keeps in an order's main list.
constexpr char EXP[] = "exp";
constexpr char COINS[] = "coins";
constexpr char DIAMOND[] = "diamond";

// Only experience and coins change their names; any other key passes through. The two functions
// must stay inverse to each other, or a reward would come back under another name after saving and
// loading.
std::string CurrentRewardKey(const std::string& key) { return key == EXP ? Keys::XP : key == COINS ? Keys::COIN : key; }
std::string LegacyRewardKey(const std::string& key) { return key == Keys::XP ? EXP : key == Keys::COIN ? COINS : key; }

Ref<Order> FlashOrderToCurrent(const OldOrders& legacy) {
  Order::Counts gives = legacy.Gives;
  Merge(gives, legacy.GivesVector);

  auto order = New<Order>();
  order->CopyFrom(legacy);
  // Emptied before the refill, so that no reward stays under its legacy name beside the renamed
  // one.
  order->Gives.clear();
  // Rewards of zero are dropped: exp 5 and coins 0 leave a single entry, 5 under the current name
  // for experience.
  for (const auto& [key, count] : gives)
    if (count != 0) order->Gives[CurrentRewardKey(key)] = count;
  return order;
}

Ref<OldOrders> CurrentOrderToFlash(const Order& order) {
  auto legacy = New<OldOrders>();
  legacy->CopyFrom(order);
  legacy->Gives.clear();
  for (const auto& [uid, count] : order.Gives) {
    // The list is chosen by the legacy name, so the renaming has to come first: experience goes to
    // Gives as exp, while a reward outside the three names goes to GivesVector under its own key.
    const std::string key = LegacyRewardKey(uid);
    (key == DIAMOND || key == EXP || key == COINS ? legacy->Gives : legacy->GivesVector)[key] = count;
  }
  return legacy;
}

}  // namespace

std::vector<Ref<Order>> BaseLocationItemMigrationData::MigrateOrdersFrom(
    const std::vector<Ref<OldOrders>>& legacyOrders) {
  std::vector<Ref<Order>> orders;
  for (const auto& legacy : legacyOrders) orders.push_back(FlashOrderToCurrent(*legacy));
  return orders;
}

std::vector<Ref<OldOrders>> BaseLocationItemMigrationData::MigrateOrdersTo(const std::vector<Ref<Order>>& orders) {
  std::vector<Ref<OldOrders>> legacyOrders;
  for (const auto& order : orders) legacyOrders.push_back(CurrentOrderToFlash(*order));
  return legacyOrders;
}

Ref<LocationItemModel> OrdersMigrationData::MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                                        const Ref<IPipe>& pipe) {
  auto model = LocationItemMigrationData::MigrateFrom(itemId, legacy, pipe);
  // Null means that the item was dropped, and its orders go with it.
  if (model) model->orders = MigrateOrdersFrom(legacy->Orders);
  return model;
}

Ref<OldLocationItemModel> OrdersMigrationData::MigrateTo(const Ref<LocationItemModel>& model) {
  auto legacy = LocationItemMigrationData::MigrateTo(model);
  if (legacy) legacy->Orders = MigrateOrdersTo(model->orders);
  return legacy;
}

}  // namespace Tidewell
