/*
 * Holds the settings of a storage building's working state and creates that state. The state reads
 * them through the getters on a tap and when an upgrade is announced. The sound, the popup's
 * template and the effects are gathered by GetConfigAssets, and Validate reports effects that are
 * not set.
 */
#pragma once

#include "game/economy/storage/storage_kind.h"
#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

class StorageUpgradesConfig;

// A working storage on the map: a tap opens its popup.
class StorageStateConfig final : public BaseStateConfig {
public:
  std::vector<std::string> Validate() const;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& StorageViewReference() const { return _storageViewReference; }
  StorageKind GetStorageKind() const { return _storageKind; }
  const Ref<StorageUpgradesConfig>& GetStorageUpgradesConfig() const { return _storageUpgradesConfig; }
  const std::vector<AssetReference>& UpgradeEffects() const { return _upgradeEffects; }

private:
  std::vector<AssetUid> GetConfigAssets() const override;

  AssetReference _clickClip;
  AssetReference _storageViewReference;  // The popup's template.
  StorageKind _storageKind;
  // Handed to the popup as it is; when null, the popup shows no fill level and offers no upgrade.
  Ref<StorageUpgradesConfig> _storageUpgradesConfig;
  std::vector<AssetReference> _upgradeEffects;

  STORED(StorageStateConfig, BaseStateConfig, _clickClip, _storageViewReference, _storageKind, _storageUpgradesConfig,
         _upgradeEffects);
};

}  // namespace Tidewell
