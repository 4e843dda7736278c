/*
 * Runs an expedition whose maps follow one another in rotation on a single profile record. A fresh
 * start fills the record, launches the config's reflex and brings up the event popup. Completing a
 * map pays at most once for an event state and, for an individual run, brings the end of the run
 * forward. Closing a map puts the next one on the record and raises the counter that picks it. The
 * location state speaks for the current map and the event state for the run, so the two are tested
 * in different places.
 */
#include <algorithm>

#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/events/decoration/decoration_location_reward.h"
#include "game/events/decoration/decoration_reward_commands.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/events/schedule/events_schedule_config.h"
#include "game/expeditions/modules/expedition_complete_rewards.h"
#include "game/expeditions/modules/expedition_location_modules.h"
#include "game/location/config/location_description_config.h"
#include "game/location/config/location_finish_rewards.h"
#include "game/location/interface/location_complete_popup.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/fresh_map.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/modules/location_module_factory.h"
#include "game/narrative/reflexes/i_reflex.h"
#include "game/profile/locations/location_model.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

REGISTER_LOCATION_MODULE(LocationType::TemporaryExpedition, TemporaryExpeditionLocationModule);

// The counter keeps growing and is wrapped here rather than where it is stored. With three maps,
// counter 0 gives index 1, counter 2 gives 3 % 3 = 0 and counter 4 gives 5 % 3 = 2. The start maps
// stand in when the config has no others, and with neither the uid is empty.
std::string TemporaryExpeditionLocationModule::NextMapUid(const ILocationConfig& config, int counter) {
  ILocationConfig::MapList maps = config.Maps();
  if (maps.empty()) maps = config.StartMaps();
  if (maps.empty()) return "";
  const int count = static_cast<int>(maps.size());
  const int next = counter + 1;
  int index = next <= count - 1 ? next : next % count;
  // A counter of -2 gives a next of -1, which passes the test above unwrapped; it is taken as the
  // first map.
  if (index < 0) index = 0;
  return maps[static_cast<size_t>(index)]->Uid();
}

// Moves the end so that the closing phase still fits before the old end. For a run ending on day
// 10 with a phase of 2 days, a completion on day 5 gives day 5, while one on day 9 gives day 8.
DateTime TemporaryExpeditionLocationModule::CompletedEndTime(DateTime end, DateTime now, TimeSpan endDuration) {
  // From the first date, or from a run that never had an end, the closing phase cannot be taken away.
  const DateTime lastPhase = end - DateTime::Min() < endDuration ? DateTime::Min() : end - endDuration;
  return std::min(now, lastPhase);
}

Task<> TemporaryExpeditionLocationModule::OnStartLocation(Ref<ILocationConfig> locationConfig,
                                                          Ref<ILocationModel> locationModel,
                                                          Ref<EventLocationData> eventLocationData) {
  co_await FreshStart{.AnyMapWithoutStartMaps = true, .StartsTheEvent = true, .TakesTheRunsId = true}.Apply(
      locationConfig, locationModel, eventLocationData);
  co_await TryStartReflexes(locationConfig);
  // Not awaited, so the start does not hang on the player dismissing the popup.
  ShowUniversalEventPopupCommand(Ref<IEventLocationModule>(this)).ComingByItself().Execute().Forget();
}

// A config that is no event config, one without a reflex, or a missing launcher each end this
// quietly, and the expedition starts all the same.
Task<> TemporaryExpeditionLocationModule::TryStartReflexes(Ref<ILocationConfig> locationConfig) {
  const auto config = As<IEventLocationConfig>(locationConfig);
  const Ref<IReflex> reflex = config ? config->OnStartLocationReflex() : nullptr;
  if (!reflex) co_return;
  const auto launcher = co_await Session::Provider::RunAndGet<IReflexLaunchProvider>();
  if (!launcher) co_return;
  // It runs once a launch: at its run it is stopped again.
  Disposable += reflex->OnRun().Subscribe(launcher, [launcher = Weak<IReflexLaunchProvider>(launcher), reflex] {
    if (const auto running = launcher.Lock()) running->Stop(reflex);
  });
  launcher->Launch(reflex, true);
}

Task<bool> TemporaryExpeditionLocationModule::OnLocationMapComplete(Ref<ILocationConfig> locationConfig,
                                                                    Ref<ILocationModel> locationModel) {
  // Once a run: a completion in any other event state writes and gives nothing.
  const LocationState eventState = locationModel->EventState();
  if (eventState != LocationState::Idle && eventState != LocationState::Started) co_return true;
  // Both are written before anything is paid. The test above reads the event state, so a repeated
  // completion turns back there even if the location state has changed with a new map.
  locationModel->SetLocationState(LocationState::Completed);
  locationModel->SetEventState(LocationState::Completed);

  // Only an individual run has its end moved; the dates of other runs stay as they are.
  if (Data()->HandlerType == EventHandlerType::Individual) {
    const auto schedule = EventLocationsProvider ? EventLocationsProvider->EventScheduleConfig() : nullptr;
    // With no schedule the phase is zero, and the end becomes the earlier of now and the old end.
    const TimeSpan endDuration = schedule ? schedule->EndDuration() : TimeSpan{};
    const DateTime end = CompletedEndTime(Data()->EndTime, TimeService->CurrentTime(), endDuration);
    Data()->EndTime = end;
    // The run's data and the record have to carry the same end: the popup counts from the record.
    locationModel->SetEndTime(end);
    // Comes after both writes, so that the timers do not work from the old end.
    StartTimers();
  }
  TryShowCompletePopup(locationConfig, locationModel);
  OnCompleteEvent().Invoke(Ref<ILocationModule>(this));
  Message::Location::Completed::Publish(locationConfig->LocationDescriptionConfig());
  co_return true;
}

// Splits the rewards in two: the first that is not a decoration goes into the popup, and the first
// decoration reward with any content is given directly. From a decoration, a simple reward and
// another simple one, the popup shows the second entry, the decoration comes from the first, and
// the third is not used.
void TemporaryExpeditionLocationModule::TryShowCompletePopup(const Ref<ILocationConfig>& locationConfig,
                                                             const Ref<ILocationModel>& locationModel) {
  const Ref<ILocationRewards> rewards = locationConfig->LocationRewards();
  if (!rewards) return;
  const DateTime closeTime = locationModel->EndTime() + locationConfig->DurationToClose();
  const auto entries = rewards->Rewards();
  // A null entry ends the search as well, and then no popup is shown.
  const auto entry = std::ranges::find_if(
      entries, [](const Ref<ILocationReward>& reward) { return !reward || !Is<DecorationLocationReward>(reward); });
  const auto descriptions = As<IPopupDescriptions>(rewards);
  if (entry != entries.end() && *entry && descriptions) {
    const auto simple = As<SimpleLocationReward>(*entry);
    // Simple rewards are worked out with inflation; other kinds are taken as listed.
    const std::vector<ConsumableInfo> items = simple ? simple->GetFinishRewardsWithInflation() : (*entry)->Rewards();
    auto popup = New<LocationCompletePopupModel>();
    popup->HeaderTextKey = descriptions->HeaderTextKey();
    popup->MessageTextKey = descriptions->DescriptionTextKey();
    if (const auto description = locationConfig->LocationDescriptionConfig())
      popup->LocationNameValue = description->NameLocalizationKey();
    popup->TimeLeft = [closeTime, time = TimeService] { return std::max(TimeSpan{}, closeTime - time->CurrentTime()); };
    popup->Rewards = items;
    ShowCompleteAndGrant(popup, "temporary_expedition_completion_reward").Forget();
  }
  // Runs whether or not a popup was shown. A decoration reward with an empty list is passed over,
  // and the loop stops after the first one given.
  for (const auto& reward : entries)
    if (const auto decorations = As<DecorationLocationReward>(reward);
        decorations && !decorations->Decorations().empty()) {
      const auto& first = decorations->Decorations().front();
      GiveDecorationRewardCommand(first.ConsumableInfo, first.Icon).Execute().Forget();
      break;
    }
}

Task<bool> TemporaryExpeditionLocationModule::OnCloseLocationMap(Ref<ILocationConfig> locationConfig,
                                                                 Ref<ILocationModel> locationModel) {
  const LocationState state = locationModel->GetLocationState();
  if (state != LocationState::Started && state != LocationState::Completed) co_return true;
  // Read once before the map is replaced, so that the choice of map and the new count rest on the
  // same number.
  const int counter = locationModel->Counter();
  co_await FreshMap{.MapUid = NextMapUid(*locationConfig, counter)}.PutOn(locationModel);
  // Raised after the new map is in place: if putting it on fails, the old counter picks the same
  // map next time. With three maps, closing at counter 2 puts on index 0 and stores 3, and the
  // next close puts on index 1.
  locationModel->SetCounter(counter + 1);
  Message::Location::Closed::Publish(locationConfig->Uid());
  co_return true;
}

bool TemporaryExpeditionLocationModule::SendsThePlayerHomeWhenClosed() const {
  return Data()->HandlerType == EventHandlerType::Individual;
}

}  // namespace Tidewell
