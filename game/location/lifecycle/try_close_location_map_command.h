#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

// Asks whether to close the map of the event location that is loaded, and closes it on a yes. Where no event location
// runs, as in the town, the answer is no at once, with nothing shown.
struct TryCloseLocationMapCommand {
  Task<bool> Execute(this TryCloseLocationMapCommand self);

  std::string DescriptionKey;
  std::string ConfirmButtonKey;
  std::string CancelButtonKey;
  std::string HeaderKey;
};

}  // namespace Tidewell
