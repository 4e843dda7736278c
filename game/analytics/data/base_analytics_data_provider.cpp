/*
 * Gives analytics providers their common life: a start that finds the services and subscribes to
 * messages, a sending path to the analytics service, and a release that undoes both. Each derived
 * layer gets its own services before it runs its base, because the subscriptions are made last and
 * a message may send an event at once. An event gains the player's and session's fields in the Kwl
 * layer, then goes through the base, which wraps it in a container, hands it on and logs it.
 */
#include "game/analytics/data/base_analytics_data_provider.h"

#include "game/analytics/analytics_service.h"
#include "game/analytics/data/analytic_data_utility.h"
#include "game/analytics/events/analytics_event_utility.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/network/environment/variable_commands.h"
#include "game/network/network_service.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/cheats/cheater_service.h"
#include "game/services/cheats/i_cheat_service.h"

namespace Tidewell {

Task<> BaseAnalyticsDataProvider::OnRun() {
  AnalyticsService = co_await Session::Service::RunAndGet<IAnalyticsService>();
  // Only after the service is set, since a handler that sends without it would throw.
  for (Subscription& subscription : GetMessagesForRegistering()) _disposables += std::move(subscription);
}

void BaseAnalyticsDataProvider::OnRelease() {
  // The subscriptions go first, so that no message finds the service already gone.
  _disposables.Clear();
  AnalyticsService = nullptr;
}

void BaseAnalyticsDataProvider::SendEvent(const std::string& eventId, AnalyticsParameters parameters) {
  SendEvent(New<MainAnalyticsEventContainer>(eventId, std::move(parameters)));
}

void BaseAnalyticsDataProvider::SendEvent(Ref<IAnalyticsEventContainer> container) {
  // Holds before the start and again after the release.
  if (!AnalyticsService) throw Error(TypeName() + " has not started");
  AnalyticsService->SendEvent(_analyticsSystems, container);
  // The text costs more than the event: it is made only for a log that shows it.
  if (Log::IsEnabled(LogType::Info, LogTag::Analytic))
    Log::Info(AnalyticDataUtility::GetLogText(container->EventId(), container->Parameters(), _analyticsSystems),
              LogTag::Analytic);
}

// For work that nobody checks: a cancel ends it quietly, and another standard exception is logged
// and goes no further, so the awaiting code carries on as after a success.
Task<> BaseAnalyticsDataProvider::Guarded(Task<> work) {
  try {
    co_await work;
  } catch (const CancelledError&) {
  } catch (const std::exception& error) {
    LogFailure(error);
  }
}

void BaseAnalyticsDataProvider::LogFailure(const std::exception& error) const {
  // The type's name tells which of the derived providers failed.
  Log::Error(TypeName() + ": " + error.what(), LogTag::Default);
}

REGISTER_STORED(BaseAnalyticsDataProvider);

Task<> KwlAnalyticsDataProvider::OnRun() {
  _timeService = co_await Session::Service::RunAndGet<ITimeService>();
  _profileService = co_await Session::Service::RunAndGet<IProfileService>();
  _cheaterService = co_await Session::Service::RunAndGet<ICheaterService>();
  _cheatService = Session::Service::Get<ICheatService>();
  _sessionId = co_await GetSessionIdCommand().Execute();
  _networkService = Session::Service::Get<INetworkService>();
  _stateModel = _profileService->GetModel<IStateModel>();
  // Last, because it subscribes: SendEvent uses the services above without checking most of them.
  co_await BaseAnalyticsDataProvider::OnRun();
}

void KwlAnalyticsDataProvider::SendEvent(const std::string& eventId, AnalyticsParameters parameters) {
  namespace Events = Global::Analytics::Events;
  const auto [level, xp] = GetLevelAndXP();
  parameters.Add(Events::TYPE, eventId);
  parameters.Add(Events::USER_ID, _networkService->KwlAnalyticsIdentifier());
  // The text has whole seconds: a sweep's many events of one second share it.
  const DateTime now = _timeService->CurrentTime();
  // Any change of second makes the text anew, also when the clock steps back. Events at 100.2 and
  // 100.9 share one text, and one at 101.0 gets its own.
  if (const int64_t second = now.UnixSeconds(); second != _timestampSecond) {
    _timestampSecond = second;
    _timestampText = AnalyticsEventUtility::TimestampText(now);
  }
  parameters.Add(Events::TIMESTAMP, _timestampText);
  parameters.Add(Events::LEVEL, static_cast<int32_t>(level));
  // Read by a call of its own, not derived from the time above, so the two need not agree.
  parameters.Add(Events::TIMESTAMP_UNIX, AnalyticsEventUtility::DeviceUnixSeconds());
  parameters.Add(Events::SESSION_ID, static_cast<int32_t>(_sessionId));
  parameters.Add(Events::XP, static_cast<int32_t>(xp));
  parameters.Add(Events::APP_VERSION, _stateModel->CurrentVersion());
  // This service may be absent, which counts as cheats being off.
  parameters.Add(Events::SAND_BOX, _cheatService && _cheatService->IsCheatEnabled());
  parameters.Add(Events::CHEATER, _cheaterService->IsCheater());
  const std::string reason = _cheaterService->GetCheaterReason();
  // Without a reason the field is still sent, as null rather than as empty text.
  parameters.Add(Events::CHEATER_REASON, reason.empty() ? AnalyticsValue(nullptr) : AnalyticsValue(reason));
  // The base is named outright, since a plain call would come back to this method without end.
  BaseAnalyticsDataProvider::SendEvent(eventId, std::move(parameters));
}

// The level's provider belongs to the location, and every trip makes it anew: the one found is kept only until it is
// released, and one that has not finished starting has nothing to tell yet.
std::pair<int, int> KwlAnalyticsDataProvider::GetLevelAndXP() {
  // Locked for the whole call, so the provider can't go away between the check and the reads.
  Ref<IUserLevelProvider> levels = _levelProvider.Lock();
  if (!levels || !levels->TryGetRunningTask())
    _levelProvider = levels = Session::Provider::TryGet<IUserLevelProvider>();
  // Asked again, because the lookup may have found nothing or a provider that is still starting;
  // either falls through to the profile.
  const auto running = levels ? levels->TryGetRunningTask() : std::nullopt;
  if (running && running->IsSucceeded()) return {levels->LevelCount(), levels->TotalExperience()};
  if (const auto consumables = _profileService->GetModel<IConsumablesModel>()) {
    const auto level = consumables->TryGetTownConsumableCount("level");
    const auto xp = consumables->TryGetTownConsumableCount("xp");
    // Both or neither, so that a pair never mixes two sources: a level of 12 without an xp count
    // is passed over, and the state gives both numbers.
    if (level && xp) return {*level, *xp};
  }
  const auto state = _profileService->GetModel<IStateModel>();
  return {state->GetRawLevelCount(), state->GetRawExperience()};
}

REGISTER_STORED(KwlAnalyticsDataProvider);

Task<> LocationAwareAnalyticsDataProvider::OnRun() {
  // Before the base's run, so that the location is there when the first message comes.
  _locationService = co_await Session::Service::RunAndGet<ILocationService>();
  co_await KwlAnalyticsDataProvider::OnRun();
}

void LocationAwareAnalyticsDataProvider::OnRelease() {
  // The reverse of the start: the base is released while the location service is still held.
  KwlAnalyticsDataProvider::OnRelease();
  _locationService = nullptr;
}

REGISTER_STORED(LocationAwareAnalyticsDataProvider);

}  // namespace Tidewell
