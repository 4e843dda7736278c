/*
 * Lists the five configs and scenes that a map refers to, and gives it an empty set of traits.
 */
#include "game/location/config/location_map_info.h"

namespace Tidewell {

const std::vector<Ref<ITrait>>& LocationMapInfo::Traits() const {
  // Static because the caller gets a reference, which must outlive the call.
  static const std::vector<Ref<ITrait>> none;
  return none;
}

std::vector<AssetUid> LocationMapInfo::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssets(assets, {_initialConfigReference, _locationPrefabReference, _characterConfigReference,
                        _scrollSettingsConfigReference, _zoomSettingsConfigReference});
  return assets;
}

REGISTER_STORED(LocationMapInfo);

}  // namespace Tidewell
