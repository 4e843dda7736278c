#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"

namespace Tidewell {

// The tests that the server lists, each with a cohort, in the server's order.
using AbTestFeed = std::vector<std::pair<std::string, int>>;

// Describes the player to the A/B server, and answers its reply as it came.
struct GetAbTestsCommand {
  Task<std::string> Execute(this GetAbTestsCommand self);
};

// A malformed entry is skipped; a malformed document is a FormatError.
AbTestFeed ParseXmlResponse(std::string_view reply);

}  // namespace Tidewell
