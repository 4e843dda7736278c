#pragma once

#include "base/async/task.h"

namespace Tidewell {

class IStateModel;

// Enters the session that is starting into a freshly loaded state: version, time, and the ids of player and device.
Task<> RecordSessionStart(Ref<IStateModel> state);

}  // namespace Tidewell
