#pragma once

#include "base/async/task.h"

namespace Tidewell {

class IView;

// Clicks an item's view as if the player had tapped it.
struct PerformClickCommand {
  Ref<IView> View;
  bool AllowClickOutsideScreen = false;

  Task<> Execute(this PerformClickCommand self);
};

}  // namespace Tidewell
