#pragma once

#include "game/core/configs/base_config.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/profile/migration/items/migration_location_item_data_config.h"

namespace Tidewell {

class BaseLocationItemMigrationData;
class IBaseLocationItemMigrationData;
class ISkipMigrationUidsConfig;

// One kind of item on a map.
class ILocationItemConfig : public virtual IConfig, public IAssetsHolder {
public:
  virtual const std::string& LocationItemKind() const = 0;
  virtual const std::string& StartStateId() const = 0;
  virtual const VisualSettings& GetVisualSettings() const = 0;
  virtual Ref<IBaseLocationItemMigrationData> GetLocationItemMigrationData() const = 0;
  virtual void InitializeMigration(Ref<ISkipMigrationUidsConfig> skipConfig) = 0;
};

// Its address is "LocationItems/" and its uid.
class BaseLocationItemConfig : public BaseConfig, public ILocationItemConfig {
public:
  static std::string AddressOf(const std::string& uid) { return "LocationItems/" + uid; }

  const std::string& LocationItemKind() const final { return _locationItemKind; }
  const std::string& StartStateId() const final { return _startStateId; }
  const VisualSettings& GetVisualSettings() const final { return _visualSettings; }
  virtual Vector2Int Dimensions() const { return _visualSettings.Dimensions(); }
  const std::vector<Ref<BaseStateConfig>>& StateConfigs() const { return _stateConfigs; }
  // A copy taken out of storage comes back as the decoration it was when it was put away, not as a new build.
  const std::string& StoredCopyStateId() const;

  template <class T>
  std::vector<Ref<T>> GetStateConfigs() const {
    std::vector<Ref<T>> found;
    for (const auto& stateConfig : _stateConfigs)
      if (Ref<T> config = As<T>(stateConfig)) found.push_back(std::move(config));
    return found;
  }

  template <class T>
  bool HasStateConfig() const {
    return !GetStateConfigs<T>().empty();
  }

  const MigrationLocationItemDataConfig& Migration() const { return _migration; }
  bool UniqueItem() const { return _migration.UniqueItem(); }
  Ref<IBaseLocationItemMigrationData> GetLocationItemMigrationData() const final;
  void InitializeMigration(Ref<ISkipMigrationUidsConfig> skipConfig) final;

  std::vector<AssetUid> GetAssets() const override;

protected:
  // Asked once. A config whose items store more than contracts answers a kind of its own.
  virtual Ref<BaseLocationItemMigrationData> CreateMigrationData() const = 0;

private:
  const Ref<BaseLocationItemMigrationData>& MigrationData() const;

  MigrationLocationItemDataConfig _migration;
  VisualSettings _visualSettings;
  std::string _startStateId;
  std::vector<Ref<BaseStateConfig>> _stateConfigs;
  std::string _locationItemKind;
  mutable Ref<BaseLocationItemMigrationData> _locationItemMigrationData;

  STORED(BaseLocationItemConfig, BaseConfig, _migration, _visualSettings, _startStateId, _stateConfigs,
         _locationItemKind);
};

}  // namespace Tidewell
