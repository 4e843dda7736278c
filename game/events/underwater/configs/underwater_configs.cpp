#include "game/events/underwater/configs/underwater_configs.h"

#include "engine/render/sprite.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/narrative/reflexes/i_reflex.h"

namespace Tidewell {

REGISTER_STORED(UnderwaterLocationConfig);
REGISTER_STORED(UnderwaterConfig);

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
  for (const auto& info : _townQuestConfigReferenceInfos)
    if (info && info->QuestConfigReference().IsSet()) assets.emplace_back(info->QuestConfigReference());
  AppendAssets(assets, {_underwaterConfig});
  for (AssetUid& asset : LocationConfig::GetAssets()) assets.push_back(std::move(asset));
  return assets;
}

}  // namespace Tidewell
