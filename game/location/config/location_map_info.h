/*
 * Describes one map of a location as a uid and five asset references, without loading what they
 * point to. A location holds these maps in its two lists, finds them by uid and adds their assets
 * to its own.
 */
#pragma once

#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// One map of a location.
class ILocationMapConfig : public virtual IConfig, public IAssetsHolder {
public:
  virtual const AssetReference& InitialConfigReference() const = 0;
  // LocationConfig::Validate() reports an entry of its _maps that leaves this unset.
  virtual const AssetReference& LocationPrefabReference() const = 0;
  virtual const AssetReference& CharacterConfigReference() const = 0;
  virtual const AssetReference& ScrollSettingsConfigReference() const = 0;
  virtual const AssetReference& ZoomSettingsConfigReference() const = 0;
};

// Derives from the interface alone and not from BaseConfig, so it has to supply Uid() and Traits()
// itself.
class LocationMapInfo final : public ILocationMapConfig {
public:
  const std::string& Uid() const override { return _uid; }
  const std::vector<Ref<ITrait>>& Traits() const override;
  std::vector<AssetUid> GetAssets() const override;

  const AssetReference& InitialConfigReference() const override { return _initialConfigReference; }
  const AssetReference& LocationPrefabReference() const override { return _locationPrefabReference; }
  const AssetReference& CharacterConfigReference() const override { return _characterConfigReference; }
  const AssetReference& ScrollSettingsConfigReference() const override { return _scrollSettingsConfigReference; }
  const AssetReference& ZoomSettingsConfigReference() const override { return _zoomSettingsConfigReference; }

private:
  // ILocationConfig::GetMapConfig() compares this exactly and takes the first match, so it should
  // be unique within a location.
  std::string _uid;
  AssetReference _initialConfigReference;
  AssetReference _locationPrefabReference;
  AssetReference _characterConfigReference;
  AssetReference _scrollSettingsConfigReference;
  AssetReference _zoomSettingsConfigReference;

  STORED(LocationMapInfo, Object, _uid, _initialConfigReference, _locationPrefabReference, _characterConfigReference,
         _scrollSettingsConfigReference, _zoomSettingsConfigReference);
};

}  // namespace Tidewell
