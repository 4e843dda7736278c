#pragma once

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

class ILocationItem;
class IView;

// Pays for work on an item with as much energy as the item has resource left (`SpendOnItemCommand`). A shortage is
// announced as "ALL_ENERGY_SPENT" when some energy went towards it, and as running out when there was none.
struct SpendEnergyCommand {
  Task<> Execute(this SpendEnergyCommand self);

  Ref<ILocationItem> Item;
  Ref<IView> View;  // Where a shortage is told; may be null.
};

// Opens the energy bank until the energy covers the item's work: true when it does.
struct TryBuyEnergyCommand {
  Task<bool> Execute(this TryBuyEnergyCommand self);

  Ref<ILocationItem> Item;
};

}  // namespace Tidewell
