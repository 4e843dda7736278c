/*
 * Writes the facts of a starting session into the loaded state and brings the id lists of state
 * and device together. RecordSessionStart drives the steps in order: versions, session time,
 * analytics id, device id, then the known ids. It uses the network, time and device services,
 * which ProfileService runs before calling it. A failure while merging the known ids is logged and
 * does not stop the start.
 */
#include "game/profile/service/session_bookkeeping.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/storage/preferences.h"
#include "game/analytics/identifier/analytics_identifier_commands.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/version/version_utility.h"
#include "game/network/identity/player_identifier.h"
#include "game/network/identity/user_id_commands.h"
#include "game/network/network_service.h"
#include "game/profile/state/state_model.h"
#include "game/services/device/device_service.h"

namespace Tidewell {
namespace {

using KnownIds = std::vector<std::string>;

// A state that a newer client has written keeps its version.
void RecordVersions(IStateModel& state) {
  // Has to come before the current version is overwritten below, or the version that the state
  // came from would be lost.
  if (state.PreviousSessionVersion().empty()) state.SetPreviousSessionVersion(state.CurrentVersion());

  const SemanticVersion stored = VersionUtility::ParseFromString(state.CurrentVersion());
  // A stored version that cannot be parsed is replaced as well, as there is nothing to compare it
  // with.
  if (!stored.IsValid() || VersionUtility::GetSemanticVersion() >= stored)
    state.SetCurrentVersion(VersionUtility::FullVersion());
}

Task<> AgreeOnAnalyticsId(Ref<IStateModel> state, Ref<INetworkService> network) {
  if (!state->MigrationCompleted()) co_await MigrateKwlAnalyticsIdentifierCommand().Execute();

  // Read only after the migration command above has finished. A stored id wins over the network
  // service's; that one is taken over only when the state has none.
  const std::string stored = state->KwlAnalyticsIdentifier();
  if (stored.empty())
    state->SetKwlAnalyticsIdentifier(network->KwlAnalyticsIdentifier());
  else if (stored != network->KwlAnalyticsIdentifier())
    co_await UpdateKwlAnalyticsIdentifierCommand(stored).Execute();
}

// Joins the device's list, the state's and the id in use. Answers the result when the state lacks any of it.
std::optional<KnownIds> MergeKnownIds(const std::string& preference, KnownIds ofState, const std::string& currentId) {
  KnownIds known = SplitCompact(Preferences::GetString(preference), ",");
  const size_t countOnDevice = known.size();
  // Counted before the current id is appended, so that a new id shows up as a difference. With "a"
  // on the device, [a] in the state and current id b, the result has 2 ids against 1 and is
  // returned; counted afterwards, it would be 2 against 2.
  const size_t countInState = ofState.size();

  ofState.push_back(currentId);
  for (const std::string& id : ofState)
    if (!id.empty() && std::ranges::find(known, id) == known.end()) known.push_back(id);

  // The merge only ever adds to the device's list, so an unchanged size means there is nothing to
  // save.
  if (known.size() > countOnDevice) {
    Preferences::SetString(preference, Join(known, ","));
    Preferences::Save();
  }
  return known.size() != countInState ? std::optional(known) : std::nullopt;
}

void UpdateUsedIds(IStateModel& state) {
  // The two lists are merged one after the other: if the second fails, what the first has written
  // stays.
  try {
    const std::string deviceId = Session::Service::Get<IDeviceService>()->DeviceId();
    if (auto ids = MergeKnownIds("known_user_ids", *state.KnownUserIds(), state.CurrentId()))
      state.SetKnownUserIds(ids);
    if (auto ids = MergeKnownIds("known_devices_ids", *state.KnownDeviceIds(), deviceId)) state.SetKnownDeviceIds(ids);
  } catch (const std::exception& error) {
    Log::Error(Format("Exception on UpdateUsedIDs method. Data: {0}, message: {1}", SimpleTypeName(typeid(error)),
                      error.what()));
  }
}

}  // namespace

Task<> RecordSessionStart(Ref<IStateModel> state) {
  const auto network = Session::Service::Get<INetworkService>();

  Message::Other::TimeLapsChanged::Publish(state->TimeLapse(), 0);
  RecordVersions(*state);
  state->SetSessionTime(ToServerTime(ITimeService::Now()));
  co_await AgreeOnAnalyticsId(state, network);

  // The network service's id for the device, which after a redirect is the player id from before
  // it; UpdateUsedIds records the device service's own id instead.
  const std::string deviceId = network->DevicePlayerIdentifier().Id();
  if (state->CurrentDeviceId() != deviceId) state->SetCurrentDeviceId(deviceId);
  // The start does not wait for the clean-up.
  if (state->MigrationCompleted()) CleanUpFlashCacheCommand().Execute().Forget();
  UpdateUsedIds(*state);
}

}  // namespace Tidewell
