/*
 * Sends single requests outside the channels, under the session's token so that its end cancels
 * them, and keeps the testers' switches in an engine module, read when it is made and again at
 * each ReadDebugSwitches.
 */
#include "game/network/network_utility.h"

#include "engine/loop/engine.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/transport/engine_web_request.h"

namespace Tidewell {
namespace {

// A slow download may take any time, but one that has stalled must not hold up the start.
constexpr Seconds StalledReadTimeout{30};

struct DebugSwitches final : EngineModule {
  DebugSwitches() { Read(); }

  void Read() {
    IsDebugIdentity = Preferences::HasKey(Global::Commands::Parameters::DEBUG_USER_ID);
    // The write switch counts only beside a chosen identity: stored as 1 with no debug id, it
    // still gives false.
    IsStateImmutable = IsDebugIdentity && Preferences::GetInt(Global::Commands::Parameters::DEBUG_IMMUTABLE_STATE) > 0;
  }

  bool IsDebugIdentity = false;
  bool IsStateImmutable = false;
};

}  // namespace

bool NetworkUtility::IsStateImmutable() { return Engine::Module<DebugSwitches>().IsStateImmutable; }

bool NetworkUtility::IsDebugIdentity() { return Engine::Module<DebugSwitches>().IsDebugIdentity; }

void NetworkUtility::ForgetDebugIdentity() {
  using namespace Global::Commands::Parameters;
  // The module's two flags are left as they are, so the running session goes on unchanged until
  // the next read.
  for (const char* key : {DEBUG_USER_ID, DEBUG_ENVIRONMENT, DEBUG_IMMUTABLE_STATE}) Preferences::DeleteKey(key);
  Preferences::Save();
}

void NetworkUtility::ReadDebugSwitches() {
  Engine::Module<DebugSwitches>().Read();
  EnvironmentUtility::ReadDebugEnvironmentChoice();
}

Task<bool> NetworkUtility::CheckExists(std::string url) {
  const WebRequest request{.Method = "HEAD", .Url = url, .IdleTimeout = StalledReadTimeout};
  co_return (co_await Web::Send(request, Session::Token())).IsSuccess();
}

Task<std::optional<std::string>> NetworkUtility::ReadBytesAsync(std::string url, bool useHead) {
  // A HEAD without success, even from a lost connection, ends here with nothing and not with an
  // Error.
  if (useHead && !co_await CheckExists(url)) co_return std::nullopt;
  WebResponse response =
      co_await Web::Send(TagBuild({.Url = url, .IdleTimeout = StalledReadTimeout}), Session::Token());
  if (!response.IsSuccess()) throw Error(url + "\n" + response.Error);
  // Comes after the success check, so a failed transfer with no body is an Error and not an empty
  // file.
  if (response.Body.empty()) co_return std::nullopt;
  co_return std::move(response.Body);
}

Task<std::optional<std::string>> NetworkUtility::ReadTextAsync(std::string url, bool useHead) {
  return ReadBytesAsync(std::move(url), useHead);
}

}  // namespace Tidewell
