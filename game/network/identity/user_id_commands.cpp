#include "game/network/identity/user_id_commands.h"

#include <filesystem>

#include "engine/device/device_info.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/profile/legacy_storage/get_shared_object_command.h"
#include "game/services/device/device_service.h"
#include "game/services/native/ios_plugins.h"
#include "game/services/native/platform_native_service.h"
#include "game/social/account/facebook_service.h"

namespace Tidewell {
namespace {

// The same in the legacy storage and in the key chain.
constexpr char LegacyUserIdKey[] = "userID";

// Where the platform has no id of its own the engine makes one. Once that is damaged, the device id names no player:
// a farm started by it would stand beside the saved one, which could no longer be reached.
std::string PlayerOfTheDevice(const IDeviceService& device, const std::string& deviceUserId) {
  const DeviceInfo& engine = DeviceInfo::Current();
  return engine.IsUniqueIdDamaged && device.DeviceId() == engine.UniqueId ? "" : deviceUserId;
}

}  // namespace

Task<AcquiredUserId> AcquireUserIdCommand::Execute(this AcquireUserIdCommand) {
  const auto device = co_await Session::Service::RunAndGet<IDeviceService>();
  const auto account = co_await Session::Service::RunAndGet<IFacebookService>();
  const std::string deviceUserId = device->PlatformId() + ":" + device->DeviceId();

  auto [userId, isFromPreferences] = co_await ReadStoredUserIdCommand().Execute();
  if (userId.empty()) userId = account->IsUserLoggedIn() ? account->UserId() : PlayerOfTheDevice(*device, deviceUserId);
  if (!isFromPreferences && !userId.empty()) co_await UpdateStoredUserIdCommand(userId).Execute();
  co_return {userId, deviceUserId};
}

Task<StoredUserId> ReadStoredUserIdCommand::Execute(this ReadStoredUserIdCommand) {
  std::string userId = Preferences::GetString(Global::Preferences::USER_ID);
  if (!userId.empty()) co_return {userId, true};

  if (const auto legacy = co_await GetSharedObjectCommand().Execute()) userId = legacy->Get(LegacyUserIdKey).string_val;
  if (userId.empty() && KeyChain::Supported()) userId = KeyChain::GetString(LegacyUserIdKey);
  co_return {userId, false};
}

Task<> UpdateStoredUserIdCommand::Execute(this UpdateStoredUserIdCommand self) {
  Preferences::SetString(Global::Preferences::USER_ID, self._userId);
  if (KeyChain::Supported()) KeyChain::SetString(LegacyUserIdKey, self._userId);
  co_return;
}

Task<> ClearStoredUserIdCommand::Execute(this ClearStoredUserIdCommand) {
  Preferences::DeleteKey(Global::Preferences::USER_ID);
  if (KeyChain::Supported()) KeyChain::DeleteKey(LegacyUserIdKey);
  co_return;
}

Task<> CleanUpFlashCacheCommand::Execute(this CleanUpFlashCacheCommand) {
  const std::string folder = Session::Service::Get<IPlatformNativeService>()->FlashLocalStoragePath();
  std::error_code unreachable;
  if (std::filesystem::is_directory(folder, unreachable)) std::filesystem::remove_all(folder);
  co_return;
}

}  // namespace Tidewell
