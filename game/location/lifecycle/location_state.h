#pragma once

#include <string>

#include "base/object/enum.h"

namespace Tidewell {

// Where a location is in its life.
enum class LocationState { Idle = 1, Started = 2, Completed = 4, Closed = 8, Disabled = 16 };
ENUM_NAMES(LocationState, Idle, Started, Completed, Closed, Disabled);
ENUM_FLAGS(LocationState);

// The stored texts. What has none counts as idle.
namespace LocationStateConverter {

LocationState ToEnum(std::string_view text);
std::string ToString(LocationState value);

}  // namespace LocationStateConverter

}  // namespace Tidewell
