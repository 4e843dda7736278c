/*
 * Registers the event's two configs, reports which required references are missing and lists the
 * assets to load. Both checks gather every problem into a list instead of stopping at the first,
 * and an empty list means that the config passed.
 */
#include "game/events/underwater/configs/underwater_configs.h"

#include "engine/render/sprite.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/narrative/reflexes/i_reflex.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(UnderwaterLocationConfig);
REGISTER_CHECKED_STORED(UnderwaterConfig);

std::vector<std::string> UnderwaterConfig::Validate() const {
  std::vector<std::string> errors;
  // Pairs each required reference with its field name, so that the message can name the field. A
  // further required reference needs one more row here.
  const std::pair<const AssetReference*, const char*> required[] = {
      {&_mapCompletionPopupReference, "_mapCompletionPopupReference"},
      {&_leaderboardPopupReference, "_leaderboardPopupReference"},
      {&_infoPopupReference, "_infoPopupReference"},
      {&_personalRewardPopupReference, "_personalRewardPopupReference"},
      {&_startEventTooltipReference, "_startEventTooltipReference"},
      {&_completedPopupReference, "_completedPopupReference"},
      {&_completedBabbleReference, "_completedBabbleReference"},
      {&_placeRewardPopupReference, "_placeRewardPopupReference"},
      {&_plantBombPopupPrefabReference, "_plantBombPopupPrefabReference"},
      {&_finalChestPopupReference, "_finalChestPopupReference"},
      {&_underwaterScoreConsumable, "_underwaterScoreConsumable"}};
  for (const auto& [reference, field] : required)
    if (!reference->IsSet()) errors.push_back(std::string(field) + " is not set");
  // This is an object and not an asset reference, so it is tested apart from the table.
  if (!_completeNoScoreAction) errors.emplace_back("_completeNoScoreAction is not set");
  return errors;
}

std::vector<std::string> UnderwaterLocationConfig::Validate() const {
  // The base config's problems are kept and come first.
  std::vector<std::string> problems = LocationConfig::Validate();
  if (!_underwaterConfig.IsSet()) problems.push_back("_underwaterConfig is not set");
  return problems;
}

std::vector<AssetUid> UnderwaterConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssets(assets,
               {_mapCompletionPopupReference, _underwaterScoreConsumable, _finalChestPopupReference,
                _placeRewardPopupReference, _completedBabbleReference, _plantBombPopupPrefabReference,
                _startEventTooltipReference, _infoPopupReference, _leaderboardPopupReference, _buyBombPopupReference});
  return assets;
}

std::vector<AssetUid> UnderwaterLocationConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssets(assets, {_questBookPopupReference, _startEventPopupReference});
  // Null entries and infos without a quest config are passed over.
  for (const auto& info : _townQuestConfigReferenceInfos)
    if (info && info->QuestConfigReference().IsSet()) assets.emplace_back(info->QuestConfigReference());
  // Adds the shared config itself; the popups it names are listed by UnderwaterConfig::GetAssets.
  AppendAssets(assets, {_underwaterConfig});
  // The loop keeps the returned list alive, so its elements can be moved out.
  for (AssetUid& asset : LocationConfig::GetAssets()) assets.push_back(std::move(asset));
  return assets;
}

}  // namespace Tidewell
