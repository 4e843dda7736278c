/*
 * Carries one season from start to end for the location system. TryStartLocation loads the config,
 * builds the season from its saved record and either resumes it or goes to TryStartSeason, which
 * launches a reflex whose run leads to StartSeason. An explicit close, an expiry and a timeout all
 * pass through FinishSeason, which clears config and season. Both can vanish during a wait, so the
 * code tests them again afterwards. Meanwhile, message handlers copy task changes into the saved
 * state.
 */
#include "game/battle_pass/map/battle_pass_location_module.h"

#include <algorithm>

#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/commands/battle_pass_season_end_commands.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/battle_pass_location_logic.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/tasks/i_battle_pass_task.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/events/locations/downloadable_locations_messages.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/modules/location_module_factory.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/localization/i_localization_service.h"

namespace Tidewell {

namespace BattlePassLocation {

Ref<IBattlePassLocationModule> ActiveModule() {
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  if (!provider) return nullptr;
  return EventLocationsExtensions::GetLocation<IBattlePassLocationModule>(*provider, "");
}

Ref<IBattlePass> ActiveSeason() {
  const auto module = ActiveModule();
  return module ? module->BattlePass() : nullptr;
}

// Judged by the kind of logic now running, so it does not tell which season's map is loaded.
bool IsMapLoaded() { return Is<IBattlePassLocationLogic>(Session::Provider::TryGet<ILocationLogicProvider>()); }

}  // namespace BattlePassLocation

BattlePassLocationModule::BattlePassLocationModule(Ref<EventLocationData> eventLocationData, std::string releaseTrigger)
    : _eventLocationData(std::move(eventLocationData)), _releaseTrigger(std::move(releaseTrigger)) {}

Task<> BattlePassLocationModule::OnInitialize() {
  _profileService = Session::Service::Get<IProfileService>();
  _localizationService = Session::Service::Get<ILocalizationService>();
  co_return;
}

void BattlePassLocationModule::OnRelease() {
  // Has to come first, since it needs the config and the localization service, and the latter is
  // cleared below.
  RemoveLocale();
  _disposable.Clear();
  _disposableEndSeason = {};
  _reflexRun = {};
  // The member is emptied before Release runs, so anything that Release sets off finds no season
  // here.
  if (const auto season = std::exchange(_locationModel, nullptr)) season->Release();
  ReleaseExpirationTimer();
  _profileService = nullptr;
  _localizationService = nullptr;
}

Ref<ILocationConfig> BattlePassLocationModule::GetLocationConfig() const { return _locationConfig; }

bool BattlePassLocationModule::IsLoaded() const { return BattlePassLocation::IsMapLoaded(); }

Task<bool> BattlePassLocationModule::TryCompleteLocationMap() {
  Log::Error("BattlePassLocationModule: a season has no map to complete.");
  co_return false;
}

Task<bool> BattlePassLocationModule::TryCloseLocationMap(bool) {
  Log::Error("BattlePassLocationModule: a season has no map to close.");
  co_return false;
}

// The season has one map, opened the way the town's button opens it.
bool BattlePassLocationModule::TryLoadLocation(const std::string&) {
  if (!_locationConfig || !_locationModel || !_eventLocationData) return false;
  // The load is not waited for: true means it was asked for, and the command may still drop the
  // request.
  LoadBattlePassLocationCommand(_eventLocationData->Id).Execute().Forget();
  return true;
}

Task<> BattlePassLocationModule::CloseLocation() {
  // Ends a started season whether or not it has expired, unlike TryCloseLocation.
  if (IsStarted()) co_await FinishSeason();
}

// Made to be called again after a failed attempt: the config, the looked-up record and the season
// are kept from the earlier try and not fetched or built twice.
Task<bool> BattlePassLocationModule::TryStartLocation() {
  if (!Session::Provider::TryGet<ILocationLogicProvider>()) co_return false;
  // For a season already started the call serves as an expiry check, and its answer is false
  // either way.
  if (IsStarted()) {
    co_await TryCloseLocation();
    co_return false;
  }
  if (!CheckStart()) {
    // Takes a season off the waiting list when its end is announced. It starts nothing itself; the
    // next call of this method does. Assigning replaces the subscription of an earlier attempt, so
    // only one is held.
    _disposableEndSeason =
        Message::Location::Event::Closed::Subscribe(this, [this](const Message::Location::Event::Closed& message) {
          if (!message.Data) return;
          const auto found = std::ranges::find(_pendingToCloseSeasons, message.Data->Uid);
          if (found != _pendingToCloseSeasons.end()) _pendingToCloseSeasons.erase(found);
        });
    co_return false;
  }
  if (!_locationConfig) {
    const auto found =
        co_await TryLoadLocationConfigCommand<ILocationConfig>(_eventLocationData->Id, _releaseTrigger).Execute();
    if (!found.IsValid || !found.Config) co_return false;
    _locationConfig = Cast<IBattlePassLocationConfig>(found.Config);
  }
  // The record is sought once. Later attempts reuse the outcome, even when nothing was found.
  if (!_eventModelLooked) {
    _eventModelLooked = true;
    for (const auto& [uid, record] : _profileService->GetModel<IBattlePassStateModel>()->Entries())
      if (uid == _eventLocationData->Uid) {
        _eventModel = record;
        break;
      }
  }
  if (!_locationModel) _locationModel = BattlePassUtility::CreateBattlePass(_locationConfig, _eventModel);
  if (_locationModel->IsClosed()) co_return false;

  // No other season is being waited for any more.
  _disposableEndSeason = {};
  _locationModel->ApplyDownloadedModel(_eventLocationData);
  Subscribe();
  if (_localizationService) co_await _localizationService->AddLocales(_locationConfig->LocalizationPack());
  // A release during the wait for the locales clears the season.
  if (!_locationModel) co_return false;
  // A season that ran out before this start is ended here, before it gets a timer or tasks.
  if (BattlePassUtility::IsExpired(*_locationModel) && !_locationModel->IsClosed()) {
    co_await FinishSeason();
    co_return false;
  }
  _locationModel->SetupTimer();
  if (BattlePassUtility::IsEverLaunched(*_locationModel)) _locationModel->InitializeTasks(false).Forget();
  if (!BattlePassUtility::HasStartedSession(*_locationModel)) co_await TryStartSeason(_eventLocationData);
  Message::BattlePass::StateUpdated::Publish();
  co_return true;
}

// A season already open in the state goes on at once; a new one waits until no other is open.
bool BattlePassLocationModule::CheckStart() {
  // While the list still names a season, the answer is no without another scan; the Closed handler
  // empties it.
  if (!_pendingToCloseSeasons.empty()) return false;
  for (const auto& [uid, record] : _profileService->GetModel<IBattlePassStateModel>()->Entries()) {
    if (!BattlePassStateKeys::IsSeasonKey(uid)) continue;
    // Only a record whose "closed" is the boolean false counts as open; one where the field is
    // missing or of another type is passed over. If A is open and B closed, a new season C puts A
    // on the list and waits.
    const Json* closed = record.IsObject() ? record.Find("closed") : nullptr;
    if (!closed || !closed->IsBool() || closed->As<bool>()) continue;
    if (uid == _eventLocationData->Uid) return true;
    _pendingToCloseSeasons.push_back(uid);
  }
  return _pendingToCloseSeasons.empty();
}

Task<> BattlePassLocationModule::TryStartSeason(Ref<EventLocationData> downloadedModel) {
  const auto found =
      co_await TryLoadLocationConfigCommand<ILocationConfig>(downloadedModel->Id, _releaseTrigger).Execute();
  if (!found.IsValid || !found.Config) co_return;
  _locationConfig = Cast<IBattlePassLocationConfig>(found.Config);
  // The season built from the record has armed its timer; it goes before the fresh one takes its place.
  if (const auto old = std::exchange(_locationModel, nullptr)) old->Release();
  _locationModel = _locationConfig->CreateBattlePass();
  _locationModel->ApplyDownloadedModel(downloadedModel);
  // Does nothing when TryStartLocation has subscribed already, as the handlers read _locationModel
  // anew and so follow the fresh season.
  Subscribe();
  const auto reflexes = co_await Session::Provider::RunAndGet<IReflexLaunchProvider>();
  // The season may have been released, or have run out, while the launcher was awaited.
  if (!_locationModel || !BattlePassUtility::HasActiveSeason(*_locationModel)) co_return;

  ReleaseExpirationTimer();
  // Created stopped and started only after the subscription, so its completion cannot be missed.
  _expirationTimer = Timer::Create(BattlePassUtility::GetDeadline(*_locationModel), AutoStart::No);
  _expirationSubscription =
      _expirationTimer->CompletedEvent.Subscribe(this, &BattlePassLocationModule::OnExpirationTimer);
  _expirationTimer->Start();
  if (!_locationModel) co_return;
  if (BattlePassUtility::IsEverLaunched(*_locationModel)) _locationModel->InitializeTasks(false).Forget();
  _locationModel->SetupTimer();
  if (const auto& reflex = _locationConfig->OnStartLocationReflex()) {
    // Subscribed before the launch, so that a run raised by the launch itself is heard.
    _reflexRun = reflex->OnRun().Subscribe(this, &BattlePassLocationModule::OnReflexRun);
    if (reflexes) reflexes->Launch(reflex, true);
  }
}

// The deadline stops the start reflex, so it can no longer open a session. Ending the season is
// left to the timeout handler.
void BattlePassLocationModule::OnExpirationTimer() {
  if (_locationConfig && _locationConfig->OnStartLocationReflex())
    if (const auto reflexes = Session::Provider::TryGet<IReflexLaunchProvider>())
      reflexes->Stop(_locationConfig->OnStartLocationReflex());
  ReleaseExpirationTimer();
}

void BattlePassLocationModule::ReleaseExpirationTimer() {
  // The handler goes before the timer does. Without a timer the call has no effect, so it can be
  // repeated.
  _expirationSubscription = {};
  if (const auto timer = std::exchange(_expirationTimer, nullptr)) timer->Release();
}

void BattlePassLocationModule::OnReflexRun() {
  if (!_locationModel || !_locationConfig) return;
  // A started session makes a further run of the reflex harmless: the season is not started twice.
  if (!BattlePassUtility::HasActiveSeason(*_locationModel) || BattlePassUtility::HasStartedSession(*_locationModel))
    return;
  if (const auto reflexes = Session::Provider::TryGet<IReflexLaunchProvider>())
    reflexes->Stop(_locationConfig->OnStartLocationReflex());
  StartSeason(_locationModel).Forget();
}

// Holds the season through its parameter, so it outlives the wait even if _locationModel is
// cleared. The start time is set before StartSeason, and listeners hear of the start only after
// tasks and timer are set up.
Task<> BattlePassLocationModule::StartSeason(Ref<IBattlePass> season) {
  season->SetStartedTime(ITimeService::Now().UnixSeconds());
  co_await season->StartSeason(_locationConfig->RewardsGeneratorConfig());
  if (BattlePassUtility::IsEverLaunched(*season)) season->InitializeTasks(false).Forget();
  season->SetupTimer();
  Message::BattlePass::StateUpdated::Publish();
  _onStartEvent.Invoke(Ref<ILocationModule>(this));
}

// Runs the end once, however often it is asked for.
Task<> BattlePassLocationModule::FinishSeason(Ref<IBattlePass> season) {
  if (!season) season = _locationModel;
  // A second caller returns at once, without waiting for the end that is already running.
  if (_finishSeasonTask || !season) co_return;
  Task<> finish = RunFinish(season);
  // Kept only while unfinished. RunFinish resets this member as it completes, so storing a task
  // that is already done would leave it set and block later calls.
  if (!finish.IsDone()) _finishSeasonTask = finish;
  co_await finish;
}

Task<> BattlePassLocationModule::RunFinish(Ref<IBattlePass> season) {
  co_await FinishBattlePassSeasonCommand(season).Execute();
  // Needs the config's localization pack, so it goes before the config is cleared.
  RemoveLocale();
  // Seasons waiting in TryStartLocation take this one off their lists on hearing it.
  Message::Location::Event::Closed::Publish(_eventLocationData);
  _locationConfig = nullptr;
  _locationModel = nullptr;
  // Emptying the set lets Subscribe work again for a next season, since it does nothing while
  // handlers are held.
  _disposable.Clear();
  _finishSeasonTask.reset();
  // Sent last, when config, season and finish task are already cleared, so whoever reacts finds
  // this module ready for a new start.
  Message::DownloadableLocations::ForceUpdate::Publish();
}

// True only if this call brought about the end: the season must be started, expired and not yet
// closed.
Task<bool> BattlePassLocationModule::TryCloseLocation() {
  if (!IsStarted() || !BattlePassUtility::IsExpired(*_locationModel) || _locationModel->IsClosed()) co_return false;
  co_await FinishSeason();
  co_return true;
}

// Checks the expiry again, so a timeout message for a season that still has time left changes
// nothing.
Task<> BattlePassLocationModule::CloseByTimeout() { co_await TryCloseLocation(); }

void BattlePassLocationModule::Subscribe() {
  if (!_disposable.IsEmpty()) return;
  _disposable += Message::BattlePass::Task::Updated::Subscribe(this, [this] {
    if (!_locationModel) return;
    // Uid and tasks are captured by value, because the update is not waited for and may run after
    // _locationModel has been cleared or replaced.
    const std::string uid = _locationModel->Uid();
    const auto tasks = _locationModel->ActivatedTasks();
    UpdateModelCommand<IBattlePassStateModel>(
        [uid, statics = tasks.Static, dailies = tasks.Daily](const Ref<IBattlePassStateModel>& model) {
          model->UpdateTasks(uid, statics, dailies);
        })
        .Execute()
        .Forget();
  });
  _disposable += Message::BattlePass::Task::UpdatedSpecific::Subscribe(
      this, [this](const Message::BattlePass::Task::UpdatedSpecific& message) {
        if (!_locationModel || !message.Task) return;
        // A local reference, so the completion message below carries the same season whose task
        // was saved.
        const Ref<IBattlePass> season = _locationModel;
        const std::string uid = season->Uid();
        UpdateModelCommand<IBattlePassStateModel>(
            [uid, daily = message.IsDaily, task = message.Task](const Ref<IBattlePassStateModel>& model) {
              model->UpdateTask(uid, daily, task);
            })
            .Execute()
            .Forget();
        // Published without waiting for the save, so a listener cannot count on the stored state
        // being up to date.
        if (message.GotCompleted) Message::BattlePass::Task::Completed::Publish(season, message.Task, message.IsDaily);
      });
  _disposable += Message::BattlePass::Premium::Bought::Subscribe(this, [this] {
    // A season without a valid purchase clip simply plays no sound.
    if (!_locationConfig || !AssetReferenceIsValid(_locationConfig->PremiumBuyClipReference())) return;
    PlayEffectCommand{.Clip = _locationConfig->PremiumBuyClipReference(), .Loops = 1, .UseMusicVolume = false}
        .Execute()
        .Forget();
  });
  _disposable += Message::BattlePass::Timeout::Subscribe(this, [this] { CloseByTimeout().Forget(); });
}

void BattlePassLocationModule::RemoveLocale() {
  // RunFinish clears the config after calling this, so a later OnRelease does not remove the same
  // locales twice.
  if (_locationConfig && _localizationService)
    _localizationService->RemoveLocales(_locationConfig->LocalizationPack()).Forget();
}

REGISTER_LOCATION_MODULE(LocationType::BattlePass, BattlePassLocationModule);

}  // namespace Tidewell
