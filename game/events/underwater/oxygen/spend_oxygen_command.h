#pragma once

#include "base/async/task.h"
#include "base/object/ref.h"

namespace Tidewell {

class ILocationItem;
class IView;

// Pays for clearing an item on the underwater map with as much oxygen as the item has resource left
// (`SpendOnItemCommand`); a shortage is announced as running out, as energy's is.
struct SpendOxygenCommand {
  Task<> Execute(this SpendOxygenCommand self);

  Ref<ILocationItem> Item;
  Ref<IView> View;  // Where a shortage is told; may be null.
};

// Opens the oxygen bank until the oxygen covers the item's cost, announcing the shortage first: true when it does.
struct TryBuyOxygenCommand {
  Task<bool> Execute(this TryBuyOxygenCommand self);

  Ref<ILocationItem> Item;
};

}  // namespace Tidewell
