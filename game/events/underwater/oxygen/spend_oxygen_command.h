#pragma once

#include "base/async/task.h"
#include "base/object/ref.h"

namespace Tidewell {

class ILocationItem;
class IView;

// Pays for clearing an item on the underwater map with as much oxygen as the item has resource left. When that is too
// little, what there is goes towards it, the rest stays on the item, the oxygen bank opens, and the command ends as
// cancelled.
struct SpendOxygenCommand {
  Task<> Execute(this SpendOxygenCommand self);

  Ref<ILocationItem> Item;
  Ref<IView> View;  // Where a shortage is told; may be null.
};

// Opens the oxygen bank until the oxygen covers the item's cost: true when it does.
struct TryBuyOxygenCommand {
  Task<bool> Execute(this TryBuyOxygenCommand self);

  Ref<ILocationItem> Item;
};

}  // namespace Tidewell
