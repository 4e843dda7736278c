#pragma once

#include <functional>
#include <string>

#include "base/async/task.h"
#include "base/object/ref.h"

namespace Tidewell {

class ILocationItem;
class ItemConsumableConfig;
class IView;

// Pays for work on a map item from a consumable held in the location (energy on the islands, oxygen under water), as
// much as the item has resource left. When that is too little, what there is goes towards it and the rest stays on the
// item; the shortage is announced and told over the item's view, the consumable's bank opens, and the command ends as
// cancelled: the work waits for another tap, bought or not. Only what was paid counts as spent.
struct SpendOnItemCommand {
  Task<> Execute(this SpendOnItemCommand self);

  Ref<ItemConsumableConfig> Consumable;
  Ref<ILocationItem> Item;
  Ref<IView> View;  // Where a shortage is told; may be null.
  std::string ShortageTextKey;
  std::function<void(int paid)> AnnounceShortage;  // Given what went towards the work; may be null.
};

// Opens the consumable's bank until it covers the item's work: true when it does. Closing the bank unbought ends the
// offer quietly; any other failure ends it too, logged under `LogTag`.
struct BuyForItemCommand {
  Task<bool> Execute(this BuyForItemCommand self);

  Ref<ItemConsumableConfig> Consumable;
  Ref<ILocationItem> Item;
  std::function<void()> AnnounceShortage;  // Before the bank first opens; may be null.
  std::string LogTag;
};

}  // namespace Tidewell
