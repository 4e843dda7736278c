#include "game/network/network_utility.h"

#include "engine/loop/engine.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/network/transport/engine_web_request.h"

namespace Tidewell {
namespace {

// A slow download may take any time, but one that has stalled must not hold up the start.
constexpr Seconds StalledReadTimeout{30};

struct ImmutableStateSwitch final : EngineModule {
  bool IsOn = Preferences::HasKey(Global::Commands::Parameters::DEBUG_USER_ID) &&
              Preferences::GetInt(Global::Commands::Parameters::DEBUG_IMMUTABLE_STATE) > 0;
};

}  // namespace

bool NetworkUtility::IsStateImmutable() { return Engine::Module<ImmutableStateSwitch>().IsOn; }

Task<bool> NetworkUtility::CheckExists(std::string url) {
  const WebRequest request{.Method = "HEAD", .Url = url, .IdleTimeout = StalledReadTimeout};
  co_return (co_await Web::Send(request, Session::Token())).IsSuccess();
}

Task<std::optional<std::string>> NetworkUtility::ReadBytesAsync(std::string url, bool useHead) {
  if (useHead && !co_await CheckExists(url)) co_return std::nullopt;
  WebResponse response =
      co_await Web::Send(TagBuild({.Url = url, .IdleTimeout = StalledReadTimeout}), Session::Token());
  if (!response.IsSuccess()) throw Error(url + "\n" + response.Error);
  if (response.Body.empty()) co_return std::nullopt;
  co_return std::move(response.Body);
}

Task<std::optional<std::string>> NetworkUtility::ReadTextAsync(std::string url, bool useHead) {
  return ReadBytesAsync(std::move(url), useHead);
}

}  // namespace Tidewell
