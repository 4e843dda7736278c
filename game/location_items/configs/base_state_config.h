#pragma once

#include "game/location_items/configs/location_item_logic_flags.h"
#include "game/location_items/configs/visual_settings.h"
#include "game/services/content/asset_uid.h"

namespace Tidewell {

// One state that an item can be in.
class BaseStateConfig : public IAssetsHolder {
public:
  const AssetReference& ViewReference() const { return _viewReference; }
  const VisualSettings& OverrideVisualSettings() const { return _overrideVisualSettings; }
  const std::string& StateId() const { return _stateId; }
  const std::string& OverridenUid() const { return _overridenUid; }
  LocationItemLogicFlags GetLocationItemLogicFlags() const { return _logicFlags; }

  std::vector<AssetUid> GetAssets() const final;

protected:
  virtual std::vector<AssetUid> GetConfigAssets() const { return {}; }

private:
  AssetReference _viewReference;
  VisualSettings _overrideVisualSettings;
  std::string _stateId;
  std::string _overridenUid;  // The legacy uid that this state stands for.
  LocationItemLogicFlags _logicFlags{};

  STORED(BaseStateConfig, Object, _viewReference, _overrideVisualSettings, _stateId, _overridenUid, _logicFlags);
};

}  // namespace Tidewell
