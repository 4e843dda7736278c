#pragma once

#include <string>
#include <vector>

#include "base/time/time_span.h"
#include "game/core/configs/base_config.h"
#include "game/events/locations/i_event_location_config.h"
#include "game/location/config/location_config.h"
#include "game/services/content/asset_uid.h"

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

}  // namespace Tidewell
