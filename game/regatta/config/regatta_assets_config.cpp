/*
 * Finds the first asset a named skin dresses and checks that the required entries are filled in.
 * The lookup goes from skin to first group to first element, and a step that finds nothing ends in
 * an unset reference, so callers have to test the result. Validation is separate from the lookup:
 * it looks at popups and the price table, not at the skins.
 */
#include "game/regatta/config/regatta_assets_config.h"

#include "game/core/log/log.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/contracts/time_costs_config.h"

namespace Tidewell {

// The first asset that the skin of that name dresses; nothing for a skin we do not have.
AssetReference RegattaAssetsConfig::GetBundleReference(const std::string& skinName) const {
  // Empty slots in _skins are stepped over, and the first match wins if two configs share a uid.
  const auto skin = std::ranges::find_if(
      _skins, [&](const Ref<SkinAssetsConfig>& config) { return config && config->Uid() == skinName; });
  if (skin == _skins.end()) return {};
  const auto& groups = (*skin)->AssetsGroups();
  // A skin that exists but holds nothing is logged, unlike an unknown name, which returns quietly
  // above.
  if (groups.empty()) {
    Log::Error("Not found skinGroup");
    return {};
  }
  const auto& elements = groups.front().Elements();
  if (elements.empty()) {
    Log::Error("Not found skinElement");
    return {};
  }
  return elements.front().TargetAssetReference();
}

std::vector<std::string> RegattaAssetsConfig::Validate() const {
  std::vector<std::string> errors;
  // Gathers each missing field instead of stopping at the first, so one run reports them all.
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
