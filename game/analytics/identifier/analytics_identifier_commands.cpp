/*
 * Manages the id that the player has in analytics, which is held in two places: the network
 * service has it for the running session, and the preferences keep it on the device. Getting it
 * prefers the stored id and falls back to the device's. Updating it writes both places, then hands
 * the request builder an event that ties the new id to the previous one. The migration looks for
 * an id of the legacy client and runs the update when it differs from the current one.
 */
#include "game/analytics/identifier/analytics_identifier_commands.h"

#include "engine/storage/preferences.h"
#include "game/analytics/backend/kwl_analytics_request_builder.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/analytics/events/analytics_event_utility.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/network/network_service.h"
#include "game/profile/legacy_storage/get_shared_object_command.h"
#include "game/services/native/ios_plugins.h"

namespace Tidewell {
namespace {

void StoreAnalyticsIdentifier(const std::string& identifier) {
  Preferences::SetString(Global::Preferences::KWL_ANALYTICS_ID, identifier);
  Preferences::Save();
}

// The network code before a ":", or the social network's own.
std::string SocialNetworkOf(const std::string& identifier) {
  // The first colon counts: "ab:1:2" gives "ab", and "12" without a colon gives "fb".
  const size_t colon = identifier.find(':');
  return colon == std::string::npos ? "fb" : identifier.substr(0, colon);
}

}  // namespace

// The command is taken by value, so the coroutine holds its own copy and can outlast a temporary,
// such as the update command that the migration creates below.
Task<std::string> GetKwlAnalyticsIdentifierCommand::Execute(this GetKwlAnalyticsIdentifierCommand self) {
  const std::string stored = Preferences::GetString(Global::Preferences::KWL_ANALYTICS_ID);
  if (!stored.empty()) co_return stored;
  // The fallback is stored at its first use, so later calls return this same id even when they are
  // given another device id.
  StoreAnalyticsIdentifier(self._deviceId);
  co_return self._deviceId;
}

Task<> UpdateKwlAnalyticsIdentifierCommand::Execute(this UpdateKwlAnalyticsIdentifierCommand self) {
  namespace Events = Global::Analytics::Events;
  const auto network = Session::Service::Get<INetworkService>();
  // The previous id has to be read before the setter replaces it, because the event reports both.
  const std::string previous = network->KwlAnalyticsIdentifier();
  network->SetKwlAnalyticsIdentifier(self._identifier);
  StoreAnalyticsIdentifier(self._identifier);

  AnalyticsParameters parameters;
  parameters.Add(Events::TYPE, "device_matching");
  parameters.Add(Events::SUBTYPE, "replace");
  parameters.Add(Events::USER_ID, self._identifier);
  parameters.Add(Events::PREV_USER_ID, previous);
  parameters.Add(Events::TIMESTAMP, AnalyticsEventUtility::CurrentTimestamp());
  parameters.Add(Events::USER_ID_PLATFORM, SocialNetworkOf(self._identifier));
  parameters.Add(Events::PREV_USER_ID_PLATFORM, SocialNetworkOf(previous));
  KwlAnalyticsRequestBuilder::AddEvent(
      New<MainAnalyticsEventContainer>("UpdateKwlAnalyticsIdentifierCommand", std::move(parameters)));
  co_return;
}

Task<> MigrateKwlAnalyticsIdentifierCommand::Execute(this MigrateKwlAnalyticsIdentifierCommand) {
  const std::string legacyId = co_await ReadFlashUserId();
  // An empty id means that nothing was found, and an equal one that the session uses it already.
  // In both cases nothing is written and no event is sent.
  if (legacyId.empty() || legacyId == Session::Service::Get<INetworkService>()->KwlAnalyticsIdentifier()) co_return;
  co_await UpdateKwlAnalyticsIdentifierCommand(legacyId).Execute();
}

// Up to four places are tried, and the first non-empty id wins: "oldUserID" and then "userID" in
// the legacy shared object, then the same two in the key chain where that is supported. The test
// for an empty id in both loops keeps a later place from overwriting an earlier find.
Task<std::string> MigrateKwlAnalyticsIdentifierCommand::ReadFlashUserId() {
  static constexpr const char* keys[] = {"oldUserID", "userID"};
  const auto legacy = co_await GetSharedObjectCommand().Execute();
  std::string id;
  for (const char* key : keys)
    if (id.empty() && legacy) id = legacy->Get(key).string_val;
  for (const char* key : keys)
    if (id.empty() && KeyChain::Supported()) id = KeyChain::GetString(key);
  co_return id;
}

}  // namespace Tidewell
