#include "app/local_server_transport.h"
#include "server/local_server.h"
#include "tools/journey/journey.h"
#include "tools/journey/journey_step.h"

namespace Tidewell {

// Every login of the social network has reached its end, as after sixty days.
JOURNEY_STEP(ServerEndsSocialLogins, "server ends the social logins") {
  journey.Game().Server().Server().ExpireSocialTokens({});
}

}  // namespace Tidewell
