#pragma once

#include <optional>
#include <string>

#include "base/object/ref.h"
#include "game/network/channels/channel.h"
#include "game/network/identity/player_identifier.h"

namespace Tidewell {

class IRequestBroadcaster;

// Look-ups in the running network service, with the testers' overrides applied.
namespace EnvironmentUtility {

std::string ApplicationName();
std::string Environment();

// "dev", "rc" or "prod" when a tester has chosen one, else empty.
std::string ReadDebugEnvironment();

// That choice as it was when the session started.
std::string InternalDebugEnvironment();
void ReadDebugEnvironmentChoice();

// The same, but empty for "prod".
std::string DebugEnvironment();

PlayerIdentifier GetPlayerIdentifier();
// The id this device plays under by its own identity: a tester's own, whatever identity the session plays.
std::string OwnUserId();
std::string SocialNetwork();

// Without a fallback, a missing variable is a NotFoundError.
std::string GetVariable(const std::string& name, std::optional<std::string> fallback = std::nullopt);

Ref<IRequestBroadcaster> GetBroadcaster(Channel channel);

// What the short request signature starts from.
std::string GetSBase();

// The command-line argument that follows `name`, or the empty text.
std::string GetArgument(const std::string& name);

}  // namespace EnvironmentUtility
}  // namespace Tidewell
