#pragma once

#include "base/async/task.h"

namespace Tidewell {

class ILocationItem;

// Gives a house one more insect. Its price and the house's maximum are the caller's business.
struct AddInsectCommand {
  Task<> Execute(this AddInsectCommand self);

  Ref<ILocationItem> Item;
};

}  // namespace Tidewell
