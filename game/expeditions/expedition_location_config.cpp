/*
 * Checks an expedition's config for problems, and lists the assets that a temporary one needs.
 */
#include "game/expeditions/expedition_location_config.h"

#include "engine/render/sprite.h"
#include "game/location/config/location_finish_rewards.h"
#include "game/narrative/reflexes/i_reflex.h"

namespace Tidewell {

std::vector<std::string> ExpeditionLocationConfig::Validate() const {
  std::vector<std::string> problems = LocationConfig::Validate();
  // One map in either list is enough; the problem is reported only when both are empty.
  if (Maps().empty() && StartMaps().empty()) problems.push_back(Uid() + ": no map to start on");
  if (GetLocationType() == LocationType::PermanentExpedition)
    if (const auto finishRewards = As<LocationFinishRewards>(LocationRewards())) finishRewards->Validate(problems);
  return problems;
}

std::vector<AssetUid> TemporaryExpeditionLocationConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  // The base is called by its class name in the loop below, since a plain virtual call would come
  // back here without end.
  AppendAssets(assets, {_questBookPopupReference, _mapCompletionPopupReference});
  for (AssetUid& asset : LocationConfig::GetAssets()) assets.push_back(std::move(asset));
  return assets;
}

REGISTER_CHECKED_STORED(BaseExpeditionLocationConfig);
REGISTER_CHECKED_STORED(ExpeditionLocationConfig);
REGISTER_CHECKED_STORED(TemporaryExpeditionLocationConfig);

}  // namespace Tidewell
