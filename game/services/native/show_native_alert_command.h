#pragma once

#include <string>
#include <vector>

#include "base/async/task.h"

namespace Tidewell {

// Shows localised texts in a dialog of the platform. The result is the index of the pressed button, or -1.
struct ShowNativeAlertCommand {
  Task<int> Execute(this ShowNativeAlertCommand self);

  std::string TitleLocalizationKey;
  std::string MessageLocalizationKey;
  std::vector<std::string> ButtonsKeys;
};

}  // namespace Tidewell
