#include "game/location_items/configs/base_state_config.h"

namespace Tidewell {

std::vector<AssetUid> BaseStateConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssets(assets, {_viewReference});
  for (AssetUid& asset : GetConfigAssets()) assets.push_back(std::move(asset));
  return assets;
}

REGISTER_STORED(BaseStateConfig);

}  // namespace Tidewell
