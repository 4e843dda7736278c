/*
 * Answers look-ups of variables, identities and broadcasters from the session's network service,
 * and lets a tester's stored choice override the environment's name. That choice is copied from
 * the preferences into an engine module, and look-ups use the copy until
 * ReadDebugEnvironmentChoice refreshes it. ReadDebugEnvironment itself goes to the preferences on
 * every call and needs no network service.
 */
#include "game/network/environment/environment_utility.h"

#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "engine/device/device_info.h"
#include "engine/loop/engine.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/network/network_service.h"

namespace Tidewell {
namespace {

struct DebugEnvironmentChoice final : EngineModule {
  // Read as the module is constructed, so the first use needs no earlier refresh.
  std::string Name = EnvironmentUtility::ReadDebugEnvironment();
};

}  // namespace

std::string EnvironmentUtility::ApplicationName() { return GetVariable("appName"); }

std::string EnvironmentUtility::Environment() { return GetVariable("env"); }

std::string EnvironmentUtility::ReadDebugEnvironment() {
  // The stored number counts only while a debug user id is stored too. With one, 1 gives "rc",
  // while a missing number becomes -1 and gives the empty text, as 7 would.
  if (!Preferences::HasKey(Global::Commands::Parameters::DEBUG_USER_ID)) return {};
  switch (Preferences::GetInt(Global::Commands::Parameters::DEBUG_ENVIRONMENT, -1)) {
    case 0:
      return "dev";
    case 1:
      return "rc";
    case 2:
      return "prod";
    default:
      return {};
  }
}

std::string EnvironmentUtility::InternalDebugEnvironment() { return Engine::Module<DebugEnvironmentChoice>().Name; }

void EnvironmentUtility::ReadDebugEnvironmentChoice() {
  Engine::Module<DebugEnvironmentChoice>().Name = ReadDebugEnvironment();
}

std::string EnvironmentUtility::DebugEnvironment() {
  const std::string name = InternalDebugEnvironment();
  return name == "prod" ? "" : name;
}

PlayerIdentifier EnvironmentUtility::GetPlayerIdentifier() {
  return Session::Service::Get<INetworkService>()->GetPlayerIdentifier();
}

std::string EnvironmentUtility::OwnUserId() { return Session::Service::Get<INetworkService>()->OwnUserId(); }

std::string EnvironmentUtility::SocialNetwork() { return GetPlayerIdentifier().SocialNetwork(); }

std::string EnvironmentUtility::GetVariable(const std::string& name, std::optional<std::string> fallback) {
  // The override covers this one name and comes before the service: with "rc" chosen, env is "rc"
  // whatever the table says.
  if (name == "env" && !InternalDebugEnvironment().empty()) return InternalDebugEnvironment();
  if (auto value = Session::Service::Get<INetworkService>()->TryGetVariable(name)) return *std::move(value);
  // Only an absent fallback throws; an empty text is a valid one, as GetSBase shows.
  if (!fallback) throw NotFoundError(Format("The environment has no variable '{}'", name));
  return *std::move(fallback);
}

Ref<IRequestBroadcaster> EnvironmentUtility::GetBroadcaster(Channel channel) {
  auto broadcaster = Session::Service::Get<INetworkService>()->TryGetBroadcaster(channel);
  if (!broadcaster) throw NotFoundError(Format("Unknown broadcaster: {0}!", EnumName(channel)));
  return broadcaster;
}

std::string EnvironmentUtility::GetSBase() {
  const std::string network = GetVariable("socialNetwork", "");
  // A social network of fb selects timeS_fb, and a blank one selects timeS. Neither has a
  // fallback, so the selected variable must exist.
  const std::string source = GetVariable(IsBlank(network) ? "timeS" : "timeS_" + network);
  // A source of four characters or fewer gives the empty text.
  return CharacterCount(source) > 4 ? Substring(source, Deployment::Current().SignatureBaseOffset, 4) : "";
}

std::string EnvironmentUtility::GetArgument(const std::string& name) {
  const auto& arguments = DeviceInfo::Current().Arguments;
  // The last argument has no successor, so it is not tried as a name. Adding to the index, rather
  // than subtracting from the size, keeps an empty list from wrapping around. The first match
  // wins.
  for (size_t index = 0; index + 1 < arguments.size(); ++index)
    if (arguments[index] == name) return arguments[index + 1];
  return {};
}

}  // namespace Tidewell
