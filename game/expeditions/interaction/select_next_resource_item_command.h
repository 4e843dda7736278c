#pragma once

#include <functional>

#include "base/async/task.h"
#include "base/object/object.h"

namespace Tidewell {

class ILocationItem;

// After an obstacle has been ordered cleared, taps its nearest neighbour for the player one frame later, so that the
// next cost bubble shows and obstacles can be cleared in a chain.
struct SelectNextResourceLocationItemCommand {
  Task<> Execute(this SelectNextResourceLocationItemCommand self);

  // A tap on the item as the player's would be; nothing without a live view that takes taps.
  static void SelectLocationItem(const Ref<ILocationItem>& item);

  Ref<ILocationItem> LocationItem;
  // Neighbours that a tap would clear at once, as one with a lasting bubble, are passed over.
  std::function<bool(const Ref<ILocationItem>&)> PassOver;
};

}  // namespace Tidewell
