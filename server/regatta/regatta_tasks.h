#pragma once

#include <cstdint>
#include <string_view>

#include "base/json/json.h"

namespace Tidewell {

// A boat's tasks as the regatta server keeps them, for its calls and its bot crews alike.

// A free copy of a task, to stand in for one that was taken, removed or given up.
Json FreeCopy(const Json& task, int64_t startTime);

// A member of an object, to change in place; made empty when it is missing.
Json& At(Json& object, std::string_view key);

bool IsFree(const Json& task);
bool IsDone(const Json& task);

}  // namespace Tidewell
