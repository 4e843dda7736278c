/*
 * Reads variables through the session's network service. A missing text variable becomes a
 * NotFoundError with the caller's message, while a missing session id is logged and answered with
 * -1.
 */
#include "game/network/environment/variable_commands.h"

#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/network/network_service.h"

namespace Tidewell {
namespace {

constexpr char NoEnvMessage[] = "Not found env parameter!";

std::string StoredVariable(const std::string& name, const char* whenMissing) {
  const auto value = Session::Service::Get<INetworkService>()->TryGetVariable(name);
  if (!value) throw NotFoundError(whenMissing);
  return *value;
}

}  // namespace

Task<std::string> GetEnvCommand::Execute(this GetEnvCommand) { co_return StoredVariable("env", NoEnvMessage); }

Task<std::string> GetUserIdCommand::Execute(this GetUserIdCommand) {
  co_return StoredVariable("userId", "Not found user id parameter!");
}

Task<int> GetSessionIdCommand::Execute(this GetSessionIdCommand) {
  const auto sessionId = Session::Service::Get<INetworkService>()->TryGetVariable("session_id");
  // The -1 stands only for an absent id; a stored text that does not parse never falls through to
  // it.
  if (sessionId) co_return ParseInt32(*sessionId).value();
  Log::Error(NoEnvMessage);
  co_return -1;
}

Task<ApplicationMeta> GetApplicationMetaCommand::Execute(this GetApplicationMetaCommand) {
  // Braces evaluate from left to right, so when several variables are missing the error names the
  // first in this order.
  co_return {StoredVariable("appName", "Not found appName parameter!"),
             StoredVariable("socialNetwork", "Not found socialNetwork parameter!"),
             StoredVariable("env", NoEnvMessage)};
}

}  // namespace Tidewell
