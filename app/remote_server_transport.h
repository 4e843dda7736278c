#pragma once

#include "engine/web/web.h"

namespace Tidewell {

// Carries requests over the network, with those for the game's servers sent to `serverUrl`. Its certificate is checked
// against `caFile`, or against the system's authorities when that is empty.
Ref<IWebTransport> NewRemoteServerTransport(std::string serverUrl, std::string caFile);

}  // namespace Tidewell
