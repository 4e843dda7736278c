#pragma once

#include <vector>

#include "base/stored/stored.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/core/providers/logic_module.h"

namespace Tidewell {

class EventLocationData;
class IConsumableConfig;

// One source of event locations for the downloadable locations service.
class IDownloadLocationsModule : public virtual ILogicModule {
public:
  virtual Task<std::vector<Ref<EventLocationData>>> GetLocations() = 0;
};

// The locations server's list for this player, who reports how many of some goods they hold.
class DownloadLocationsModule final : public BaseLogicModule, public IDownloadLocationsModule {
public:
  Task<std::vector<Ref<EventLocationData>>> GetLocations() override;

private:
  Task<> OnInitialize() override;
  void OnRelease() override { _consumableConfigs.clear(); }

  std::vector<AssetReference> _consumables;
  std::vector<Ref<IConsumableConfig>> _consumableConfigs;

  STORED(DownloadLocationsModule, Object, _consumables);
};

// Names one asset of an item that is downloaded with it.
class IDownloadableItemTrait : public ITrait {
public:
  virtual const AssetReference& GetAssetReference() const = 0;
};

class DownloadableItemTrait final : public IDownloadableItemTrait, public IAssetsHolder {
public:
  DownloadableItemTrait() = default;
  explicit DownloadableItemTrait(AssetReference assetReference) : _assetReference(std::move(assetReference)) {}

  const AssetReference& GetAssetReference() const override { return _assetReference; }
  std::vector<AssetUid> GetAssets() const override;

private:
  AssetReference _assetReference;

  STORED(DownloadableItemTrait, Object, _assetReference);
};

}  // namespace Tidewell
