#pragma once

#include <string>
#include <vector>

#include "base/time/time_span.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/location/config/location_config.h"

namespace Tidewell {

class IAction;
class IQuestConfigReferenceInfo;
class IReflex;
class Sprite;

// The settings of one underwater event: its oxygen, when it opens, its start popup, its town quests and actions.
class IUnderwaterLocationConfig : public virtual IEventLocationConfig {
public:
  // Before the event's end by this much, a player who never started can no longer join.
  virtual TimeSpan DeadlineDuration() const = 0;
  virtual bool OxygenRegeneration() const = 0;
  virtual int OxygenRegenerationStep() const = 0;
  // Seconds between two steps.
  virtual int OxygenRegenerationStepFrequency() const = 0;
  virtual int MaxOxygen() const = 0;
  virtual int UnlockLevel() const = 0;
  virtual const std::vector<Ref<IQuestConfigReferenceInfo>>& TownQuestConfigReferenceInfos() const = 0;
  virtual const std::vector<Ref<IAction>>& OnStartActions() const = 0;
  virtual const Ref<Sprite>& StartEventBackground() const = 0;
  virtual const Ref<Sprite>& StartEventActor() const = 0;
  virtual const AssetReference& StartEventPopupReference() const = 0;
};

class UnderwaterLocationConfig final : public LocationConfig, public virtual IUnderwaterLocationConfig {
public:
  TimeSpan DeadlineDuration() const override { return FromSeconds(_deadlineDuration); }
  bool OxygenRegeneration() const override { return _oxygenRegeneration; }
  int OxygenRegenerationStep() const override { return _oxygenRegenerationStep; }
  int OxygenRegenerationStepFrequency() const override { return _oxygenRegenerationStepFrequency; }
  int MaxOxygen() const override { return _maxOxygen; }
  int UnlockLevel() const override { return _unlockLevel; }
  const std::vector<Ref<IQuestConfigReferenceInfo>>& TownQuestConfigReferenceInfos() const override {
    return _townQuestConfigReferenceInfos;
  }
  const std::vector<Ref<IAction>>& OnStartActions() const override { return _onStartActions; }
  const Ref<Sprite>& StartEventBackground() const override { return _startEventBackground; }
  const Ref<Sprite>& StartEventActor() const override { return _startEventActor; }
  const AssetReference& StartEventPopupReference() const override { return _startEventPopupReference; }

  const std::string& QuestBookUid() const override { return _questBookUid; }
  const Ref<Sprite>& QuestBookIcon() const override { return _questBookIcon; }
  const AssetReference& QuestBookPopupReference() const override { return _questBookPopupReference; }
  const Ref<IReflex>& OnStartLocationReflex() const override { return _onStartLocationReflex; }

  const AssetReference& UnderwaterConfigReference() const { return _underwaterConfig; }

  // The quest book popup, the start popup, the town quests, the shared config, then the location's own.
  std::vector<AssetUid> GetAssets() const override;
  // The shared config must be named.
  std::vector<std::string> Validate() const;

private:
  AssetReference _underwaterConfig;
  int _deadlineDuration = 129600;
  bool _oxygenRegeneration = false;
  int _oxygenRegenerationStep = 1;
  int _oxygenRegenerationStepFrequency = 120;
  int _maxOxygen = 0;
  int _unlockLevel = 0;
  Ref<Sprite> _startEventBackground;
  Ref<Sprite> _startEventActor;
  std::string _questBookUid;
  Ref<Sprite> _questBookIcon;
  AssetReference _questBookPopupReference;
  AssetReference _startEventPopupReference;
  std::vector<Ref<IQuestConfigReferenceInfo>> _townQuestConfigReferenceInfos;
  std::vector<Ref<IAction>> _onStartActions;
  Ref<IReflex> _onStartLocationReflex;

  STORED(UnderwaterLocationConfig, LocationConfig, _underwaterConfig, _deadlineDuration, _oxygenRegeneration,
         _oxygenRegenerationStep, _oxygenRegenerationStepFrequency, _maxOxygen, _unlockLevel, _startEventBackground,
         _startEventActor, _questBookUid, _questBookIcon, _questBookPopupReference, _startEventPopupReference,
         _townQuestConfigReferenceInfos, _onStartActions, _onStartLocationReflex);
};

// What the event's pieces share: the views of its popups and bubbles, its score and oxygen goods, the submarine's uid
// in the town, and the dialog of a run that ends without a pearl.
class IUnderwaterConfig : public virtual IConfig, public IAssetsHolder {
public:
  virtual const AssetReference& MapCompletionPopupReference() const = 0;
  virtual const AssetReference& LeaderboardPopupReference() const = 0;
  virtual const AssetReference& InfoPopupReference() const = 0;
  virtual const AssetReference& PersonalRewardPopupReference() const = 0;
  virtual const AssetReference& StartEventTooltipReference() const = 0;
  virtual const AssetReference& CompletedPopupReference() const = 0;
  virtual const AssetReference& PlantBombPopupPrefabReference() const = 0;
  virtual const AssetReference& CompletedBabbleReference() const = 0;
  virtual const AssetReference& PlaceRewardPopupReference() const = 0;
  virtual const AssetReference& FinalChestPopupReference() const = 0;
  virtual const AssetReference& UnderwaterScoreConsumable() const = 0;
  virtual const std::string& SubmarineLocationItemUid() const = 0;
  virtual const AssetReference& OxygenConsumableReference() const = 0;
  virtual const Ref<IAction>& CompleteNoScoreAction() const = 0;
};

class UnderwaterConfig final : public BaseConfig, public IUnderwaterConfig {
public:
  const AssetReference& MapCompletionPopupReference() const override { return _mapCompletionPopupReference; }
  const AssetReference& LeaderboardPopupReference() const override { return _leaderboardPopupReference; }
  const AssetReference& InfoPopupReference() const override { return _infoPopupReference; }
  const AssetReference& PersonalRewardPopupReference() const override { return _personalRewardPopupReference; }
  const AssetReference& StartEventTooltipReference() const override { return _startEventTooltipReference; }
  const AssetReference& CompletedPopupReference() const override { return _completedPopupReference; }
  const AssetReference& PlantBombPopupPrefabReference() const override { return _plantBombPopupPrefabReference; }
  const AssetReference& CompletedBabbleReference() const override { return _completedBabbleReference; }
  const AssetReference& PlaceRewardPopupReference() const override { return _placeRewardPopupReference; }
  const AssetReference& FinalChestPopupReference() const override { return _finalChestPopupReference; }
  const AssetReference& UnderwaterScoreConsumable() const override { return _underwaterScoreConsumable; }
  const std::string& SubmarineLocationItemUid() const override { return _submarineLocationItemUid; }
  const AssetReference& OxygenConsumableReference() const override { return _oxygenConsumableReference; }
  const Ref<IAction>& CompleteNoScoreAction() const override { return _completeNoScoreAction; }

  // Each when set: the map completion popup, the score goods, the final chest popup, the place reward popup, the
  // completion bubble, the bomb placing popup, the start tooltip, the info popup, the leaderboard and the bomb shop.
  std::vector<AssetUid> GetAssets() const override;
  // Every view that the dive shows, the score goods and the no-score dialog must be set. The bomb shop may stay unset:
  // the bank sells bombs.
  std::vector<std::string> Validate() const;

private:
  AssetReference _mapCompletionPopupReference;
  AssetReference _leaderboardPopupReference;
  AssetReference _infoPopupReference;
  AssetReference _personalRewardPopupReference;
  AssetReference _startEventTooltipReference;
  AssetReference _completedPopupReference;
  AssetReference _completedBabbleReference;
  AssetReference _placeRewardPopupReference;
  AssetReference _plantBombPopupPrefabReference;
  AssetReference _buyBombPopupReference;
  AssetReference _finalChestPopupReference;
  std::string _submarineLocationItemUid;
  AssetReference _underwaterScoreConsumable;
  AssetReference _oxygenConsumableReference;
  Ref<IAction> _completeNoScoreAction;

  STORED(UnderwaterConfig, BaseConfig, _mapCompletionPopupReference, _leaderboardPopupReference, _infoPopupReference,
         _personalRewardPopupReference, _startEventTooltipReference, _completedPopupReference,
         _completedBabbleReference, _placeRewardPopupReference, _plantBombPopupPrefabReference, _buyBombPopupReference,
         _finalChestPopupReference, _submarineLocationItemUid, _underwaterScoreConsumable, _oxygenConsumableReference,
         _completeNoScoreAction);
};

}  // namespace Tidewell
