#pragma once

#include <optional>

#include "base/stored/stored.h"

namespace Tidewell {

class BaseLocationItemConfig;
class IPipe;
class ISkipMigrationUidsConfig;
class LocationItemModel;
class MigrationLocationItemDataConfig;
class OldLocationItemModel;
class OldOrders;
class Order;
struct ObjectMigration;
struct StateMigration;

// Converts the items of one config between their stored record and the game's. Whatever it leaves out is not saved.
class IBaseLocationItemMigrationData : public virtual Object {
public:
  // Null drops the item.
  virtual Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                             const Ref<IPipe>& pipe) = 0;
  virtual Ref<OldLocationItemModel> MigrateTo(const Ref<LocationItemModel>& model) = 0;
  virtual std::optional<std::string> TryMigrateLocationItemState(const std::string& obsoleteUid,
                                                                 const std::string& obsoleteState) const = 0;
};

// Converts uid, state and cell by the config's tables, and lends the kinds the conversions of contracts and orders.
class BaseLocationItemMigrationData : public IBaseLocationItemMigrationData {
public:
  void Initialize(const Ref<BaseLocationItemConfig>& config, Ref<ISkipMigrationUidsConfig> skipConfig);

  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override;
  Ref<OldLocationItemModel> MigrateTo(const Ref<LocationItemModel>& model) override;
  std::optional<std::string> TryMigrateLocationItemState(const std::string& obsoleteUid,
                                                         const std::string& obsoleteState) const override;

  static std::vector<Ref<Order>> MigrateOrdersFrom(const std::vector<Ref<OldOrders>>& legacyOrders);
  static std::vector<Ref<OldOrders>> MigrateOrdersTo(const std::vector<Ref<Order>>& orders);

protected:
  Ref<BaseLocationItemConfig> Config() const { return _config.Lock(); }
  const MigrationLocationItemDataConfig& Settings() const;
  bool NeedsReset() const;

  // The parent for parts whose own parent record is missing; null when the config has none.
  virtual Ref<LocationItemModel> CreateUnionSuperModel(const std::string& subModelState);
  virtual Ref<LocationItemModel> GetResetLocationItemModel(const Ref<OldLocationItemModel>& legacy);

  std::string MigrateUidTo(const LocationItemModel& model) const;
  void MigrateContractsFrom(const OldLocationItemModel& legacy, const Ref<LocationItemModel>& model) const;
  static void MigrateContractsTo(OldLocationItemModel& legacy, const LocationItemModel& model);

private:
  void ApplyTables(LocationItemModel& model, const ObjectMigration& object, const StateMigration& state);
  bool IsSkippedContract(const std::string& id) const;

  Weak<BaseLocationItemConfig> _config;
  Ref<ISkipMigrationUidsConfig> _skipMigrationUidsConfig;
};

// The kind of most items: the tables, and the contracts.
class LocationItemMigrationData : public BaseLocationItemMigrationData {
public:
  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override;
  Ref<OldLocationItemModel> MigrateTo(const Ref<LocationItemModel>& model) override;
};

// The kind of the items that give orders, whose records carry them both ways as well.
class OrdersMigrationData : public LocationItemMigrationData {
public:
  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override;
  Ref<OldLocationItemModel> MigrateTo(const Ref<LocationItemModel>& model) override;
};

// The kind of placeholders, which keep the uid that they were stored under.
class DummyLocationItemMigrationData final : public LocationItemMigrationData {
public:
  Ref<LocationItemModel> MigrateFrom(uint32_t itemId, const Ref<OldLocationItemModel>& legacy,
                                     const Ref<IPipe>& pipe) override;
};

}  // namespace Tidewell
