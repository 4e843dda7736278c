/*
 * Gathers the assets that a location's description needs and checks the entries of permanent
 * expeditions. The list starts with the two quest references and goes on with those of the
 * actions, conditions and triggers.
 */
#include "game/location/config/location_description_config.h"

#include "base/text/text.h"
#include "engine/render/sprite.h"
#include "game/core/configs/asset_uid.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

// The icons are not listed here either, as they are held as sprites and not as references.
std::vector<AssetUid> EventLocationDescriptionConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssets(assets, {_questsConfigReference, _compendiumQuestConfigReference});
  AppendAssetsOf(assets, _startActions);
  AppendAssetsOf(assets, _closeActions);
  AppendAssetsOf(assets, _requirements);
  AppendAssetsOf(assets, _triggers);
  return assets;
}

REGISTER_STORED(EventLocationDescriptionConfig);
// Each blank field gets its own text, the name's first, so an entry lacking both gives two
// problems. A blank title or description is not reported.
std::vector<std::string> PermanentExpeditionDescriptionConfig::Validate() const {
  std::vector<std::string> problems;
  if (IsBlank(NameLocalizationKey()))
    problems.emplace_back("_nameLocalizationKey: an expedition's entry needs its name");
  if (IsBlank(LocationUid())) problems.emplace_back("_locationUid: an expedition's entry needs its location");
  return problems;
}

REGISTER_CHECKED_STORED(PermanentExpeditionDescriptionConfig);

}  // namespace Tidewell
