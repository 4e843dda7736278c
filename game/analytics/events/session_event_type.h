#pragma once

#include "base/object/enum.h"

namespace Tidewell {

// The moments of a session that are reported.
enum class SessionEventType { AdsId, Launch, Started };
ENUM_NAMES(SessionEventType, AdsId, Launch, Started);

}  // namespace Tidewell
