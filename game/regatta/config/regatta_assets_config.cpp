#include "game/regatta/config/regatta_assets_config.h"

#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/time_costs_config.h"

namespace Tidewell {

AssetReference RegattaAssetsConfig::GetBundleReference(const std::string& seasonUid) const {
  const auto skin = std::ranges::find(_skins, seasonUid, &SkinInfo::Uid);
  return skin == _skins.end() ? AssetReference() : skin->ConfigReference();
}

std::vector<std::string> RegattaAssetsConfig::Validate() const {
  std::vector<std::string> errors;
  const auto require = [&](const AssetReference& reference, const char* field) {
    if (!reference.IsSet()) errors.push_back(std::string(field) + ": the regatta needs this popup");
  };
  require(_waitingRegattaResultsPopup, "_waitingRegattaResultsPopup");
  require(_regattaShipPopup, "_regattaShipPopup");
  require(_regattaInfoPopup, "_regattaInfoPopup");
  require(_regattaNewSeasonPopup, "_regattaNewSeasonPopup");
  require(_regattaShopPopup, "_regattaShopPopup");
  require(_changeLeaguePopup, "_changeLeaguePopup");
  require(_regattaTabsPopup, "_regattaTabsPopup");
  require(_regattaChestPopup, "_regattaChestPopup");
  require(_regattaEndPopup, "_regattaEndPopup");
  require(_regattaStatisticsPopup, "_regattaStatisticsPopup");
  require(_regattaWorldTopPopup, "_regattaWorldTopPopup");
  if (!_timeCostsConfig) errors.push_back("_timeCostsConfig: the speed-up needs its prices");
  return errors;
}

REGISTER_CHECKED_STORED(RegattaAssetsConfig);

}  // namespace Tidewell
