#pragma once

#include <string>
#include <vector>

#include "server/http/http_message.h"

namespace Tidewell {

// Puts every player into the same cohorts.
struct AbTestServer {
  ServerReply Feed(const ServerCall& call) const;

  std::vector<std::string> Cohorts;  // Each is "test:cohort".
};

}  // namespace Tidewell
