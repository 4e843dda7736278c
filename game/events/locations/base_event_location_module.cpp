/*
 * Takes an event location from its start conditions to its close. DoTryStartLocation checks the
 * conditions, prepares an Idle record as a new run and sets the close timer; TryCloseLocation ends
 * the run by force or once CloseDate has passed. The state and end time live in the location
 * model, so a run that has begun is resumed rather than prepared again. Individual events differ
 * from scheduled ones: their time counts from the player's own start, and completing their
 * compendium quest asks for the completion of the map.
 */
#include "game/events/locations/base_event_location_module.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/documents/serializable.h"
#include "game/core/log/log.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/events/compendium/give_compendium_rewards_command.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/events/schedule/events_schedule_config.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/fresh_map.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/preloading/i_preloading_service.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/confirmations/confirm_dialog_popup.h"

namespace Tidewell {
EventLocationModuleCore::EventLocationModuleCore(Ref<EventLocationData> eventLocationData, std::string releaseTrigger)
    : LocationModuleCore(std::move(eventLocationData), std::move(releaseTrigger)) {}

// An event with no record counts as Idle, so callers can compare states without a null check.
LocationState EventLocationModuleCore::GetLocationState() const {
  return LocationModel() ? LocationModel()->EventState() : LocationState::Idle;
}

Task<> EventLocationModuleCore::OnPreInitializeModule() {
  co_await LocationModuleCore::OnPreInitializeModule();
  const auto& description = Data()->LocationDescriptionConfig;
  if (Data()->HandlerType == EventHandlerType::Individual && description &&
      description->CompendiumQuestConfigReference().IsSet()) {
    // The uid stays blank unless this config loads, and a blank uid switches off both the quest
    // subscription and TryCompleteEvent.
    _compendiumQuestConfig = co_await Load<IQuestConfig>(description->CompendiumQuestConfigReference(), ReleaseTrigger);
    if (_compendiumQuestConfig) _compendiumQuestUid = _compendiumQuestConfig->QuestUid();
  }
  // A run saved without the version stamp is of no use: it starts afresh.
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  if (const auto stored = locations ? locations->TryGetLocationModel(Data()->Uid) : nullptr;
      stored && IsBlank(stored->ClientVersion()))
    LocationUtility::Remove(*locations, Data()->Uid);
}

void EventLocationModuleCore::OnReleaseModule() {
  _questSubscription = {};
  LocationModuleCore::OnReleaseModule();
}

Task<> EventLocationModuleCore::OnInitializeModule() {
  const auto& model = LocationModel();
  // The epoch marks a date not yet set. Dates that the record already holds are kept, so loading a
  // changed schedule does not move them here.
  if (model->StartedTime() == DateTime::UnixEpoch()) model->SetStartedTime(Data()->StartTime);
  if (model->EndTime() == DateTime::UnixEpoch()) model->SetEndTime(Data()->EndTime);
  co_await LocationModuleCore::OnInitializeModule();
}

void EventLocationModuleCore::OnSubscribe() {
  LocationModuleCore::OnSubscribe();
  const LocationState state = GetLocationState();
  if (Data()->HandlerType == EventHandlerType::Individual && !IsBlank(_compendiumQuestUid) &&
      state != LocationState::Closed && state != LocationState::Completed)
    _questSubscription = Message::Quest::StateUpdated::Subscribe(this, &EventLocationModuleCore::OnMessage, 0);
}

void EventLocationModuleCore::OnMessage(const Message::Quest::StateUpdated& message) {
  // The state is tested again because it may have changed since OnSubscribe.
  const LocationState state = GetLocationState();
  if (Data()->HandlerType != EventHandlerType::Individual || state == LocationState::Closed ||
      state == LocationState::Completed)
    return;
  if (!message.TargetQuest || message.TargetQuest->Uid() != _compendiumQuestUid ||
      !QuestExtensions::IsCompleted(*message.TargetQuest))
    return;
  // Dropped before the completion starts, so further updates of the same quest do not ask for it
  // again.
  _questSubscription = {};
  TryCompleteLocationMap().Forget();
}

// Finds the completion in the profile instead of waiting for a message: a temporary quest is
// created from the config, a compendium quest is filled from its stored entry, and the result is
// asked whether it is completed. With no stored entry nothing happens.
void EventLocationModuleCore::TryCompleteEvent() {
  if (Data()->HandlerType != EventHandlerType::Individual || IsBlank(_compendiumQuestUid)) return;
  const auto quests = ProfileServiceUtility::GetModel<IQuestsModel>();
  if (!quests || !_compendiumQuestConfig) return;
  const auto entries = quests->Entries();
  const auto entry = std::ranges::find_if(entries, [&](const auto& pair) { return pair.first == _compendiumQuestUid; });
  if (entry == entries.end()) return;
  const Ref<IQuest> quest = _compendiumQuestConfig->CreateQuest();
  if (!quest) return;
  if (const auto stored = As<ISerializable>(quest); stored && Is<ICompendiumQuest>(quest))
    stored->TryDeserialize(entry->second);
  if (QuestExtensions::IsCompleted(*quest)) TryCompleteLocationMap().Forget();
}

// The order of the tests matters: a local event passes right after EventCheckStart, before its
// state, the level or the dates are looked at. Level limits and schedule dates bind only a module
// that is not started, and an Individual event depends on its parent in place of the dates.
bool EventLocationModuleCore::CheckStart() const {
  if (!EventCheckStart()) return false;
  const auto& model = LocationModel();
  if (model && model->EventIsLocal()) return true;
  if (GetLocationState() == LocationState::Disabled) return false;
  const auto& description = Data()->LocationDescriptionConfig;
  // Both limits must be met, so the higher one decides: with MinAvailableLevel 5 and MinStartLevel
  // 8, a player at level 6 passes this test and fails the next.
  if (!IsStarted() && description && CurrentUserLevel() < description->MinAvailableLevel()) return false;
  if (!IsStarted() && description && CurrentUserLevel() < description->MinStartLevel()) return false;
  if (Data()->HandlerType == EventHandlerType::Individual) {
    if (IsBlank(Data()->ParentId)) return true;
    const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
    const auto parent = locations ? LocationUtility::TryGet(*locations, "", Data()->ParentId) : nullptr;
    // A parent without a record does not hold the event back; one with a record must have ended.
    return !parent || parent->EventState() == LocationState::Closed || parent->EventState() == LocationState::Completed;
  }
  if (!IsStarted()) {
    const DateTime now = ITimeService::Now();
    // The end is exclusive: an event from 10:00 to 12:00 may start at 10:00 but not at 12:00, the
    // moment from which IsEndTimeExpired holds for that end.
    return now >= Data()->StartTime && now < Data()->EndTime;
  }
  return true;
}

Task<bool> EventLocationModuleCore::DoTryStartLocation() {
  // On a started module the call becomes an attempt to close: true means that it goes on running,
  // false that its time was over and it has been closed.
  if (IsStarted()) co_return !co_await TryCloseLocation(false);
  const Ref<ILocationModel> model = LocationModel();
  if (model->GetLocationState() == LocationState::Closed) co_return false;
  if (!GetLocationConfig() && !co_await GetLocationConfig(Data()->Uid)) co_return false;
  const Ref<ILocationConfig> config = GetLocationConfig();
  if (!model->EventIsLocal()) {
    const LocationState state = GetLocationState();
    // Only a run that has not begun must pass CheckStart; one in another state resumes even if the
    // level or dates would no longer let it start.
    if ((state == LocationState::Idle || state == LocationState::Disabled) && !CheckStart()) co_return false;
  }
  if (co_await GetLocationAction(config, model) != LocationAction::Start) co_return false;
  // When the town check below fails the state is still Idle, so the next try comes through here
  // again and counts an Individual event's time from that later moment.
  if (GetLocationState() == LocationState::Idle) co_await OnPreStartLocation(config, model, Data());
  // A module starts only while the player is in the town.
  if (LocationUtility::GetCurrentLocationType() != LocationType::Town) co_return false;
  SetIsStarted(true);
  if (PreloadingService)
    PreloadingService
        ->StartPreloading(Data()->Uid, PreloadingType::EventLocation,
                          New<PreloaderParameters>(PreloadingPriority::EventLocation))
        .Forget();
  // A resumed run skips this block: its map is not prepared again and its start is not announced a
  // second time.
  if (GetLocationState() == LocationState::Idle) {
    co_await OnStartLocation(config, model, Data());
    Message::Location::Event::Started::Publish(config);
    OnStartEvent().Invoke(Ref<ILocationModule>(this));
  }
  co_await OnStartModule(config, model);
  Message::Location::Event::ModuleStarted::Publish(config, Ref<IEventLocationModule>(this));
  // Comes after SetIsStarted(true), because TryCloseLocation refuses a module that is not started
  // and a timer whose date is already past would achieve nothing.
  StartTimers();
  Log::Info(Format("[{}] Location module '{}' started.", TypeName(), Data()->Uid));
  co_return true;
}

Task<> EventLocationModuleCore::OnPreStartLocation(Ref<ILocationConfig>, Ref<ILocationModel> locationModel,
                                                   Ref<EventLocationData> eventLocationData) {
  if (locationModel->GetLocationState() != LocationState::Idle) co_return;
  if (eventLocationData->HandlerType == EventHandlerType::Individual) {
    // An Individual event started at 10:00 with a Duration of two hours ends at 12:00, whatever
    // end the schedule gave. The new dates go into the shared data object, so OnStartLocation
    // receives them too.
    const TimeSpan length = eventLocationData->Duration.value_or(EventLocationsExtensions::GetEventDuration());
    const DateTime now = ITimeService::Now();
    eventLocationData->StartTime = now;
    eventLocationData->EndTime = now + length;
    locationModel->SetStartedTime(eventLocationData->StartTime);
  }
  // Saved for both kinds of event, since CloseDate reads the model and not the data.
  locationModel->SetEndTime(eventLocationData->EndTime);
}

Task<> EventLocationModuleCore::OnStartLocation(Ref<ILocationConfig> locationConfig, Ref<ILocationModel> locationModel,
                                                Ref<EventLocationData> eventLocationData) {
  co_await FreshStart{.AnyMapWithoutStartMaps = true,
                      .StartsTheEvent = true,
                      .TakesTheRunsId = true,
                      .TakesVersion = FreshStart::Version::FromConfig,
                      .Kept = FreshMap::Keeps::Nothing}
      .Apply(locationConfig, locationModel, eventLocationData);
  // Not awaited, so the start goes on while the popup is on the screen.
  ShowUniversalEventPopupCommand(Ref<IEventLocationModule>(this)).ComingByItself().Execute().Forget();
}

// A completed Individual event stays open for a further GetEndDuration: with an end at 12:00 and
// an hour of it, the date becomes 13:00. The result thus changes with the state, and a timer set
// earlier still carries the old date.
DateTime EventLocationModuleCore::CloseDate() const {
  const auto& model = LocationModel();
  DateTime date = model->EndTime();
  if (GetLocationState() == LocationState::Completed && Data()->HandlerType == EventHandlerType::Individual)
    date += EventLocationsExtensions::GetEndDuration();
  return date;
}

void EventLocationModuleCore::OnStartTimers() {
  const Ref<Timer> timer = Timer::Create(CloseDate(), AutoStart::No);
  SetCloseTimer(timer);
  timer->CompletedEvent.Subscribe(this, [this] { OnCloseTimerCompleted(CloseTimer()); }).Detach();
  // Started only once it is stored and subscribed to, so that even a date already past finds its
  // handler in place.
  timer->Start();
}

void EventLocationModuleCore::OnStopTimers() {
  if (const Ref<Timer> timer = CloseTimer()) {
    SetCloseTimer(nullptr);
    timer->Release();
  }
}

void EventLocationModuleCore::OnCloseTimerCompleted(Ref<Timer>) {
  StopTimers();
  // The timer may end a moment before its date; a close that finds the end not yet come sets the timer again, so
  // that a player who stays on the island is still sent home.
  OperationsQueue->Execute(Bind(this, &EventLocationModuleCore::CloseOnTimer)).Forget();
}

Task<> EventLocationModuleCore::CloseOnTimer() {
  // This also serves a date that has moved: a timer set for 12:00 before the event was completed
  // finds CloseDate at 13:00, the close is refused, and a new timer takes the later date.
  if (!co_await TryCloseLocation(false) && IsStarted() && !IsEndTimeExpired(GetLocationConfig(), LocationModel()))
    StartTimers();
}

bool EventLocationModuleCore::IsEndTimeExpired(Ref<ILocationConfig>, Ref<ILocationModel>) const {
  return ITimeService::Now() >= CloseDate();
}

// Returns true only when the module has been stopped. Force skips the end time alone: a module
// that is not started, or that CanCloseLocation refuses, is left as it is.
Task<bool> EventLocationModuleCore::TryCloseLocation(bool force) {
  if (!IsStarted()) co_return false;
  if (!CanCloseLocation(GetLocationConfig(), LocationModel())) co_return false;
  // Tested before the end time, so a run whose record is already Closed is stopped whatever its
  // date.
  if (GetLocationState() == LocationState::Closed) {
    co_await StopWithClosedRecord();
    co_return true;
  }
  if (!force && !IsEndTimeExpired(GetLocationConfig(), LocationModel())) co_return false;
  MarkCloseAnnounced();
  // Stopped before the first wait of the closing, so the timer cannot ask for a second close while
  // this one is under way.
  StopTimers();
  co_await OnCloseLocation(GetLocationConfig(), LocationModel());
  Message::Location::Event::Closed::Publish(Data());
  co_await OnStopModule(GetLocationConfig(), LocationModel());
  Message::Location::Event::ModuleStopped::Publish(GetLocationConfig(), Ref<IEventLocationModule>(this));
  // Cleared only after OnCloseLocation and OnStopModule, which therefore still see a started
  // module.
  SetIsStarted(false);
  Log::Info(Format("[{}] Location module '{}' stopped.", TypeName(), Data()->Uid));
  co_return true;
}

Task<> EventLocationModuleCore::OnCloseLocation(Ref<ILocationConfig> locationConfig,
                                                Ref<ILocationModel> locationModel) {
  // The flag is kept in the location model, so a close that is run again after it was set does not
  // pay the rewards twice.
  if (!locationModel->EventCompetitionRewardTaken())
    co_await GiveCompendiumRewardsCommand(locationConfig, [locationModel] {
      locationModel->SetEventCompetitionRewardTaken(true);
    }).Execute();
  // Follows the rewards because a Closed record takes the earlier branch of TryCloseLocation: were
  // it closed first and the game then stopped, the next close would not come back to this payment.
  LocationUtility::CloseCompletely(locationModel);
  co_await DeinitQuests();
  // A player away on another island stays there.
  if (SendsThePlayerHomeWhenClosed()) LoadTownCommand{.From = Data()->Uid}.Execute().Forget();
}

Task<> EventLocationModuleCore::DeinitQuests() {
  const auto& description = Data()->LocationDescriptionConfig;
  if (!description || !description->QuestsConfigReference().IsSet()) co_return;
  const auto questSet = co_await Load<IQuestManagerConfig>(description->QuestsConfigReference(), ReleaseTrigger);
  const auto quests = Session::Service::TryGet<IQuestsService>();
  // With either the quest set or the service lacking, the quests are left as they are and the
  // close goes on.
  if (!questSet || !quests) co_return;
  for (const auto& info : questSet->QuestConfigReferenceInfos())
    if (info) quests->DeinitQuest(info->QuestUid());
}

Task<bool> EventLocationModuleCore::OnTryCompleteLocationMap() {
  // Completion needs the map itself, so a module that runs while its location is not loaded
  // answers false.
  if (!IsStarted() || !LocationIsLoaded()) co_return false;
  co_return co_await OnLocationMapComplete(GetLocationConfig(), LocationModel());
}

Task<bool> EventLocationModuleCore::TryConfirmCompletion() {
  // The method returns before the player answers. Both handlers hold copies of this source that
  // complete the same task, so the caller's wait ends with the button pressed.
  const TaskSource<bool> result;
  const auto popup = New<ConfirmDialogPopupModel>();
  popup->OnOk = [result] { result.Complete(true); };
  popup->OnCancel = [result] { result.Complete(false); };
  const auto config = GetLocationConfig();
  ShowElementCommand(popup, true, config ? config->CompletionMapPopupReference() : AssetReference{}).Execute().Forget();
  return result.GetTask();
}

}  // namespace Tidewell
