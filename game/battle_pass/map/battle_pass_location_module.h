#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/core/providers/logic_module.h"

namespace Tidewell {

class ILocalizationService;
class IProfileService;
class Timer;

// One season in the events provider: it loads the season's config, builds the season from its stored record, keeps
// a new season from starting while another is still open, begins the season through the config's reflex, writes the
// task changes into the record, and ends the season when its time is up.
class BattlePassLocationModule final : public BaseLogicModule, public IBattlePassLocationModule {
public:
  BattlePassLocationModule(Ref<EventLocationData> eventLocationData, std::string releaseTrigger);

  Ref<IBattlePass> BattlePass() const override { return _locationModel; }
  Ref<IBattlePassLocationConfig> LocationEventConfig() const override { return _locationConfig; }
  Ref<IBattlePass> GetLocationModel() const override { return _locationModel; }

  ModuleEvent& OnStartEvent() override { return _onStartEvent; }
  ModuleEvent& OnCompleteEvent() override { return _onCompleteEvent; }
  const Ref<EventLocationData>& Data() const override { return _eventLocationData; }
  LocationState GetLocationState() const override { return LocationState::Idle; }
  Ref<ILocationConfig> GetLocationConfig() const override;
  Ref<IModel> Model() const override { return _locationModel; }
  bool IsStarted() const override { return _locationConfig && _locationModel; }
  bool IsLoaded() const override;
  Task<bool> TryStartLocation() override;
  Task<> CloseLocation() override;
  bool TryLoadLocation(const std::string& locationMapUid) override;
  Task<bool> TryCompleteLocationMap() override;
  Task<bool> TryCloseLocationMap(bool startLoadNext) override;

  // The seasons still open in the state that keep this one from starting.
  const std::vector<std::string>& PendingToCloseSeasons() const { return _pendingToCloseSeasons; }

private:
  Task<> OnInitialize() override;
  void OnRelease() override;

  bool CheckStart();
  Task<> TryStartSeason(Ref<EventLocationData> downloadedModel);
  void OnReflexRun();
  Task<> StartSeason(Ref<IBattlePass> season);
  Task<> FinishSeason(Ref<IBattlePass> season = nullptr);
  Task<> RunFinish(Ref<IBattlePass> season);
  Task<bool> TryCloseLocation();
  Task<> CloseByTimeout();
  void Subscribe();
  void RemoveLocale();
  void ReleaseExpirationTimer();
  void OnExpirationTimer();

  Ref<IProfileService> _profileService;
  Ref<ILocalizationService> _localizationService;
  Ref<IBattlePassLocationConfig> _locationConfig;
  Ref<IBattlePass> _locationModel;
  Ref<EventLocationData> _eventLocationData;
  std::optional<Json> _eventModel;
  bool _eventModelLooked = false;
  Subscriptions _disposable;
  Subscription _disposableEndSeason;
  Subscription _reflexRun;
  Ref<Timer> _expirationTimer;
  Subscription _expirationSubscription;
  ModuleEvent _onStartEvent;
  ModuleEvent _onCompleteEvent;
  std::optional<Task<>> _finishSeasonTask;
  std::vector<std::string> _pendingToCloseSeasons;
  std::string _releaseTrigger;
};

}  // namespace Tidewell
