/*
 * Supplies the objects that turn a legacy record of the pier or the tunnel into the current item
 * model. Each config's CreateMigrationData makes a new one, and both kinds build on
 * OrdersMigrationData: the pier corrects the orders after the base has converted them, while the
 * tunnel decides beforehand whether to convert the record or reset it.
 */
#include "game/location_items/order_givers/order_giver_item_configs.h"

#include "game/orders/model/used_predefined_orders_model.h"
#include "game/profile/items/location_item_model.h"
#include "game/profile/items/old_location_item_model.h"
#include "game/profile/items/order.h"
#include "game/profile/migration/items/location_item_migration_data.h"
#include "game/profile/service/i_profile_service.h"

namespace Tidewell {
namespace {

// An open order's deadline means nothing at the pier, so it is dropped on the way in; a skipped one's wait stays.
class PierLocationItemMigrationData final : public OrdersMigrationData {
public:
  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override {
    const auto model = OrdersMigrationData::MigrateFrom(itemId, legacy, pipe);
    // Without a model there are no orders to walk, so the null goes on to the caller.
    if (!model) return model;
    // An open order with EndTime 500 comes out with 0, while a skipped one with 500 keeps it. Null
    // entries are passed over.
    for (const Ref<Order>& order : model->orders)
      if (order && !order->Skipped && order->EndTime != 0) order->EndTime = 0;
    return model;
  }
};

// A tunnel that is reset starts over without the orders or contracts of its old record.
class TunnelLocationItemMigrationData final : public OrdersMigrationData {
public:
  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override {
    if (NeedsReset()) return GetResetLocationItemModel(legacy);
    return OrdersMigrationData::MigrateFrom(itemId, legacy, pipe);
  }

protected:
  Ref<LocationItemModel> CreateUnionSuperModel(const std::string&) override { return nullptr; }

  Ref<LocationItemModel> GetResetLocationItemModel(const Ref<OldLocationItemModel>& legacy) override {
    // The used predefined orders are kept in a profile model of their own, so replacing the
    // tunnel's record alone would leave them marked as used. If the profile has no such model, the
    // reset goes on without this step.
    if (const auto used = ProfileServiceUtility::GetModel<IUsedPredefinedOrdersModel>()) used->Clear();
    // The qualified call bypasses virtual dispatch; an unqualified one would call this override
    // again without end.
    return LocationItemMigrationData::GetResetLocationItemModel(legacy);
  }
};

}  // namespace

Ref<BaseLocationItemMigrationData> PierLocationItemConfig::CreateMigrationData() const {
  return New<PierLocationItemMigrationData>();
}

Ref<BaseLocationItemMigrationData> TunnelLocationItemConfig::CreateMigrationData() const {
  return New<TunnelLocationItemMigrationData>();
}

REGISTER_CHECKED_STORED(PierLocationItemConfig);
REGISTER_CHECKED_STORED(TunnelLocationItemConfig);

}  // namespace Tidewell
