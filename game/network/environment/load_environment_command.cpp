/*
 * Fetches the remote environment table as text, with a signature and quiet retries. The
 * constructor picks the address and copies the local variables, so the requests no longer depend
 * on the caller's table. Execute makes one signature and uses it for up to three requests: two on
 * the low-errors channel, each followed by half a second's pause if it fails, and a last one on
 * the critical channel, whose error reaches the caller.
 */
#include "game/network/environment/load_environment_command.h"

#include "base/bytes/digest.h"
#include "base/deployment/deployment.h"
#include "engine/loop/waits.h"
#include "game/core/session/session.h"
#include "game/core/version/version_utility.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/modifiers/common_modifier.h"
#include "game/network/modifiers/protocol_modifiers.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/request_random.h"
#include "game/network/requests/uri.h"

namespace Tidewell {
namespace {

constexpr Milliseconds RETRY_TIMEOUT{500};
constexpr int QuietAttempts = 2;

}  // namespace

std::string RequiredVariable(const EnvironmentVariables& variables, const std::string& name) {
  const auto found = variables.find(name);
  if (found == variables.end()) throw NotFoundError("The local environment has no " + name);
  return found->second;
}

LoadEnvironmentCommand::LoadEnvironmentCommand(EnvironmentVariables& variables, PlayerIdentifier playerIdentifier)
    : _playerIdentifier(std::move(playerIdentifier)), _userId(RequiredVariable(variables, "userId")) {
  // This reads the preferences directly, not the session's copy of the choice. The new address is
  // written into the caller's own table, so it stays there after the command is gone.
  if (EnvironmentUtility::ReadDebugEnvironment() == "prod")
    variables["containerURL"] = RequiredVariable(variables, "prodContainerCopyURL");
  _address = RequiredVariable(variables, "containerURL");
  // Copied after the switch above, so the copy agrees with _address.
  _localEnvironments = variables;
}

Task<std::string> LoadEnvironmentCommand::Execute(this LoadEnvironmentCommand self) {
  const std::string signature = self.Signature();
  for (int attempt = 0; attempt < QuietAttempts; ++attempt) {
    try {
      co_return co_await self.SendRequest(signature, Channel::DirectLowErrors);
    } catch (const CancelledError&) {
      // Cancellation leaves the loop at once instead of counting as a failed attempt.
      throw;
    } catch (const Error&) {
      // The channel has logged it.
    }
    // The pause stands after the handlers because C++ allows no co_await inside one.
    co_await Delay(RETRY_TIMEOUT, Session::Token());
  }
  co_return co_await self.SendRequest(signature, Channel::DirectCriticalErrors);
}

std::string LoadEnvironmentCommand::Signature() const {
  const Deployment& deployment = Deployment::Current();
  const std::string digit = std::to_string(RequestRandom().Range(0, 10));
  // The digit goes into the hash and also stands in front of it, so the signature itself shows
  // which digit was used. With 7 the result is 7 and five hexadecimal digits. The offset must be
  // at most 27, or fewer than five of the 32 are left.
  return digit +
         Md5Hex(_userId + deployment.EnvironmentSecret + digit).substr(deployment.EnvironmentSignatureOffset, 5);
}

Task<std::string> LoadEnvironmentCommand::SendRequest(const std::string& signature, Channel channel) const {
  RequestParameters parameters;
  // The environment and application name come from the copied local table, not from
  // EnvironmentUtility, so a tester's choice does not change the name sent here.
  CommonModifier(parameters)
      .WriteEnvironment(RequiredVariable(_localEnvironments, "env"))
      .WriteApplicationName(RequiredVariable(_localEnvironments, "appName"))
      .WriteId(_userId)
      .WriteSocialNetwork(_playerIdentifier.SocialNetwork())
      .WriteR();
  EnvironmentModifier(parameters)
      .WriteIosSecret(signature)
      .WriteSns("fb,io,an,am,em,io_ch")
      .WriteVersion(VersionUtility::FullVersion());
  // A garbled reply fails its attempt, so that it is asked for again.
  const auto check = [](const std::string& reply, const std::string& uri) {
    RequestExtensions::DefaultParseResponseErrors(reply, uri);
    // The parsed value is dropped, as only a throw matters here; MobileEnvironmentContainer parses
    // the returned text again.
    Json::Parse(reply);
  };
  return RequestBuilder::BuildPost(New<SimpleUri>(_address), std::move(parameters), channel, {.Handler = check})
      ->SendRequest();
}

}  // namespace Tidewell
