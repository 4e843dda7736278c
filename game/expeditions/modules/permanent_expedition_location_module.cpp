/*
 * Carries an expedition that stays open from its first start until its set of quests is closed,
 * and then shuts it for good after a delay. A start reads the profile record, loads the config and
 * may end in a close instead of a running module. Closed quests lead to completion, which stamps
 * the record's end time. That end time plus the config's time to close is the moment on which the
 * expiry test, the popup's countdown and the close timer agree. The timer hands the close to the
 * operations queue, and the record's state keeps steps from being repeated.
 */
#include <algorithm>
#include <stdexcept>

#include "game/core/log/log.h"
#include "game/core/operations/awaitable_operation_queue.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/closing/drop_consumables_commands.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/levels/level_commands.h"
#include "game/expeditions/modules/expedition_complete_rewards.h"
#include "game/expeditions/modules/expedition_location_modules.h"
#include "game/location/config/location_description_config.h"
#include "game/location/config/location_finish_rewards.h"
#include "game/location/interface/location_complete_popup.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/fresh_map.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/location/modules/location_module_factory.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/profile/items/i_location_items_model.h"
#include "game/profile/items/removed_location_items_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

REGISTER_LOCATION_MODULE(LocationType::PermanentExpedition, PermanentExpeditionLocationModule);

// With no model or config there is nothing to count from, so the answer is the latest possible
// date rather than one already past. A completion on Monday at noon with two days to close gives
// Wednesday at noon.
DateTime PermanentExpeditionLocationModule::CloseTime() const {
  const auto& model = LocationModel();
  const auto& config = GetLocationConfig();
  if (!model || !config) return DateTime::Max();
  return model->EndTime() + config->DurationToClose();
}

void PermanentExpeditionLocationModule::OnSubscribe() {
  Disposable += Message::Quest::ClaimReward::Subscribe(this, &PermanentExpeditionLocationModule::OnClaimReward);
}

// The message's content is not read: whichever quest was claimed, the whole set is looked at
// again.
void PermanentExpeditionLocationModule::OnClaimReward(const Message::Quest::ClaimReward&) {
  if (IsStarted()) CheckLocationCompletion(GetLocationConfig(), LocationModel());
}

// Its own `TryCloseLocation` closes the map, as every completable module's does; closing the whole location for good
// is the core's.
Task<bool> PermanentExpeditionLocationModule::DoTryStartLocation() {
  // A running one that cannot close yet stays running, and says so.
  if (IsStarted()) co_return !co_await LocationModuleCore::TryCloseLocation(false);

  // The record comes before the config, so an expedition that is already closed is turned away
  // without loading anything more.
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  const Ref<ILocationModel> model = co_await locations->GetOrCreateLocationModel(Data()->Uid);
  if (model->GetLocationState() == LocationState::Closed) co_return false;
  // Remembered now, because it is needed after several awaits, during which the state may have
  // moved on.
  const bool isFresh = model->GetLocationState() == LocationState::Idle;

  const auto [found, config] =
      co_await TryLoadLocationConfigCommand<ILocationConfig>(Data()->Uid, ReleaseTrigger).Execute();
  if (!found || !config) {
    Log::Error("[" + TypeNameOf<PermanentExpeditionLocationModule>() +
               "] Error to start 'ILocationConfig' location: " + Data()->Uid + "!");
    co_return false;
  }
  // Both are set before anything is decided, since CloseTime, the quest check and the timers read
  // them through the module's getters.
  SetLocationConfig(config);
  SetLocationModel(model);

  switch (co_await GetLocationAction(config, model)) {
    case LocationAction::Idle:
      co_return false;
    // The close happens before the module counts as started, so no start message is published and
    // no timer is set.
    case LocationAction::Close:
      co_await LocationModuleCore::TryCloseLocation(true);
      co_return false;
    case LocationAction::Start:
      break;
  }
  SetIsStarted(true);
  // An expedition completed on Monday at noon with two days to close and started again on Thursday
  // is closed here instead of run. If the close is refused, the start goes on as usual.
  if (IsEndTimeExpired(config, model) && co_await LocationModuleCore::TryCloseLocation(false)) co_return false;
  // The record is filled and Started is published for a fresh expedition alone; ModuleStarted
  // below goes out on each start that gets this far.
  if (isFresh) {
    co_await OnStartLocation(config, model, Data());
    Message::Location::Event::Started::Publish(config);
  }
  co_await OnStartModule(config, model);
  Message::Location::Event::ModuleStarted::Publish(config, Ref<IEventLocationModule>(this));
  StartTimers();
  co_return true;
}

// The end time written here is provisional: OnLocationMapComplete replaces it with the moment of
// completion. Until then IsEndTimeExpired disregards it because of the state, so a player who
// takes longer than the time to close does not find the expedition expired.
Task<> PermanentExpeditionLocationModule::OnStartLocation(Ref<ILocationConfig> locationConfig,
                                                          Ref<ILocationModel> locationModel,
                                                          Ref<EventLocationData> eventLocationData) {
  // An expedition that is always there has no run of its own: it ends as it starts.
  co_await FreshStart{.AnyMapWithoutStartMaps = true,
                      .TakesVersion = FreshStart::Version::SetWhenUnset,
                      .Also = [](Ref<ILocationModel> record) { record->SetEndTime(record->StartedTime()); }}
      .Apply(locationConfig, locationModel, eventLocationData);
}

Task<bool> PermanentExpeditionLocationModule::OnLocationMapEnter(Ref<ILocationConfig> locationConfig,
                                                                 Ref<ILocationModel> locationModel) {
  // Idle is the one state that an entry itself changes. A completed or closed map can still be
  // entered, and each entry publishes that state's message again.
  switch (locationModel->GetLocationState()) {
    case LocationState::Idle:
      locationModel->SetLocationState(LocationState::Started);
      Message::Location::Started::Publish(locationConfig->Uid());
      break;
    case LocationState::Started:
      // Quests may have closed while the map was not loaded, when CheckLocationCompletion turns
      // back at once, so the set is looked at again on entry.
      CheckLocationCompletion(locationConfig, locationModel);
      break;
    case LocationState::Completed:
      Message::Location::Completed::Publish(locationConfig->LocationDescriptionConfig());
      break;
    case LocationState::Closed:
      Message::Location::Closed::Publish(locationConfig->Uid());
      break;
    default:
      throw std::runtime_error("A permanent expedition cannot be entered in the state " +
                               EnumName(locationModel->GetLocationState()));
  }
  co_return true;
}

// Works by striking out: it takes a copy of the config's quest uids, removes those that are
// closed, and completes the map when none is left. With "a", "b" and a blank, the blank goes
// first, then "b" and "a" once both are closed. A uid that matches no known quest stays in the
// list and holds the completion back.
void PermanentExpeditionLocationModule::CheckLocationCompletion(const Ref<ILocationConfig>& locationConfig,
                                                                const Ref<ILocationModel>& locationModel) {
  if (!locationConfig || !locationModel || !LocationIsLoaded()) return;
  const LocationState state = locationModel->GetLocationState();
  if (state != LocationState::Idle && state != LocationState::Started) return;
  std::vector<std::string> uids = locationConfig->CompleteLocationQuestsUids();
  // Tested before blanks are struck out: an expedition that lists no quests at all is not
  // completed through them.
  if (uids.empty()) return;
  std::erase_if(uids, [](const std::string& uid) { return IsBlank(uid); });
  const auto quests = Session::Service::TryGet<IQuestsService>();
  if (!quests) return;
  const auto all = quests->Quests();
  // Runs from the back, so that an erase does not shift the entries still to be visited. Three
  // uids are visited as 2, 1, 0, and the test before the decrement ends the loop at zero without
  // wrapping the unsigned index.
  for (size_t i = uids.size(); i-- > 0;)
    if (std::ranges::any_of(all, [&](const Ref<IQuest>& quest) {
          return quest->Uid() == uids[i] && QuestExtensions::IsClosed(*quest);
        }))
      uids.erase(uids.begin() + static_cast<std::ptrdiff_t>(i));
  // Nobody waits for the completion here. Should another claim ask for it again meanwhile, the
  // state test in OnLocationMapComplete lets one through.
  if (uids.empty()) TryCompleteLocationMap().Forget();
}

Task<bool> PermanentExpeditionLocationModule::OnLocationMapComplete(Ref<ILocationConfig> locationConfig,
                                                                    Ref<ILocationModel> locationModel) {
  // Once only: a second completion would pay again and move the close.
  const LocationState state = locationModel->GetLocationState();
  if (state != LocationState::Idle && state != LocationState::Started) co_return true;
  // The state changes before anything is shown or published, so a repeated call finds Completed
  // and turns back above.
  locationModel->SetLocationState(LocationState::Completed);
  // Has to precede the popup, which adds the time to close to this value for its countdown.
  locationModel->SetEndTime(TimeService->CurrentTime());
  TryShowCompletePopup(locationConfig, locationModel).Forget();
  OnCompleteEvent().Invoke(Ref<ILocationModule>(this));
  Message::Location::Completed::Publish(locationConfig->LocationDescriptionConfig());
  co_return true;
}

// Gathers the final goods for the player's current level and hands them to the popup. A config of
// another kind or rewards of another type end it quietly; an empty list of goods leaves a warning.
// The completion itself stands in each case.
Task<> PermanentExpeditionLocationModule::TryShowCompletePopup(Ref<ILocationConfig> locationConfig,
                                                               Ref<ILocationModel> locationModel) {
  if (!Is<IExpeditionLocationConfig>(locationConfig)) co_return;
  const auto rewards = As<LocationFinishRewards>(locationConfig->LocationRewards());
  if (!rewards) co_return;
  const DateTime closeTime = locationModel->EndTime() + locationConfig->DurationToClose();
  const int level = co_await GetCurrentLevelCommand{}.Execute();
  const std::vector<ConsumableInfo> items = rewards->GetFinishRewardsByLevel(level);
  if (items.empty()) {
    Log::Warning("[LocationService] TryShowCompletePopup: no final reward for location " + locationConfig->Uid());
    co_return;
  }
  auto popup = New<LocationCompletePopupModel>();
  popup->HeaderTextKey = rewards->HeaderTextKey();
  popup->MessageTextKey = rewards->DescriptionTextKey();
  if (const auto description = locationConfig->LocationDescriptionConfig())
    popup->LocationNameValue = description->NameLocalizationKey();
  // The function keeps its own copies of the close time and the time service instead of the
  // module, so it does not depend on the module still being there. The lower bound stops a
  // negative countdown: closing at 12:00, it gives 15 minutes at 11:45 and zero at 12:05.
  popup->TimeLeft = [closeTime, time = TimeService] { return std::max(TimeSpan{}, closeTime - time->CurrentTime()); };
  popup->Rewards = items;
  popup->IsPermanent = true;
  // Not awaited, so the message below goes out without waiting for the player to dismiss the
  // popup.
  ShowCompleteAndGrant(popup, "permanent_expedition_completion_reward").Forget();
  Message::LocationItem::Gives::Publish(items);
}

// Reaching the close time exactly counts as expired. Only a completed or closed expedition can
// expire, because in the other states the end time does not yet mean a completion.
bool PermanentExpeditionLocationModule::IsEndTimeExpired(Ref<ILocationConfig> locationConfig,
                                                         Ref<ILocationModel> locationModel) const {
  if (!locationConfig || !locationModel) return false;
  const LocationState state = locationModel->GetLocationState();
  if (state != LocationState::Completed && state != LocationState::Closed) return false;
  return TimeService->CurrentTime() >= locationModel->EndTime() + locationConfig->DurationToClose();
}

// The close is awaited work, so the callback just queues it. Without a queue nothing closes here
// and the timers stay stopped; a later start still meets the expiry test.
void PermanentExpeditionLocationModule::OnCloseTimerCompleted(Ref<Timer>) {
  StopTimers();
  if (OperationsQueue) OperationsQueue->Execute(Bind(this, &PermanentExpeditionLocationModule::CloseOnTimer)).Forget();
}

// A refused close is waited for again only while the close time lies ahead. Once it has passed, no
// new timer is set, as one already due would fire again and again.
Task<> PermanentExpeditionLocationModule::CloseOnTimer() {
  if (!co_await LocationModuleCore::TryCloseLocation(false)) {
    // The timer may fire a moment early; it then waits for the close time again.
    if (IsStarted() && !IsEndTimeExpired(GetLocationConfig(), LocationModel())) StartTimers();
    co_return;
  }
  // Only a player on the cove goes home; one away on an island stays there.
  LoadTownCommand{.From = Data()->Uid}.Execute().Forget();
}

void PermanentExpeditionLocationModule::OnStartTimers() {
  if (!LocationModel() || LocationModel()->GetLocationState() != LocationState::Completed) return;
  // Created without starting, so that the subscription is in place first; a close time already
  // past could otherwise complete the timer with nobody listening.
  auto timer = Timer::Create(CloseTime(), AutoStart::No);
  Disposable += timer->CompletedEvent.Subscribe(this, &PermanentExpeditionLocationModule::OnCloseTimerCompleted);
  SetCloseTimer(timer);
  timer->Start();
}

Task<> PermanentExpeditionLocationModule::OnCloseLocation(Ref<ILocationConfig> locationConfig,
                                                          Ref<ILocationModel> locationModel) {
  co_await DropAllConsumablesCommand{.LocationUid = locationConfig->Uid(), .ForceDropAll = true}.Execute();
  (co_await locationModel->GetRemovedLocationItemsModel())->Clear();
  (co_await locationModel->GetLocationItemsModel())->Clear();
  // Written last, since a closed record is turned away at the next start. Were it set before the
  // consumables and item records are cleared, a close broken off halfway would leave them behind
  // for good.
  locationModel->SetLocationState(LocationState::Closed);
}

}  // namespace Tidewell
