#include "game/analytics/identifier/analytics_identifier_commands.h"

#include "engine/storage/preferences.h"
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

}  // namespace

Task<std::string> GetKwlAnalyticsIdentifierCommand::Execute(this GetKwlAnalyticsIdentifierCommand self) {
  const std::string stored = Preferences::GetString(Global::Preferences::KWL_ANALYTICS_ID);
  if (!stored.empty()) co_return stored;
  StoreAnalyticsIdentifier(self._deviceId);
  co_return self._deviceId;
}

Task<> UpdateKwlAnalyticsIdentifierCommand::Execute(this UpdateKwlAnalyticsIdentifierCommand self) {
  Session::Service::Get<INetworkService>()->SetKwlAnalyticsIdentifier(self._identifier);
  StoreAnalyticsIdentifier(self._identifier);
  co_return;
}

Task<> MigrateKwlAnalyticsIdentifierCommand::Execute(this MigrateKwlAnalyticsIdentifierCommand) {
  const std::string legacyId = co_await ReadFlashUserId();
  if (legacyId.empty() || legacyId == Session::Service::Get<INetworkService>()->KwlAnalyticsIdentifier()) co_return;
  co_await UpdateKwlAnalyticsIdentifierCommand(legacyId).Execute();
}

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
