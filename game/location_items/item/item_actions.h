#pragma once

#include <vector>

#include "base/object/ref.h"

// How an item's states and decorators run narrative actions, and how those actions find the item.
namespace Tidewell {

class IAction;
class ILocationItem;
class SharedData;

// Puts the item into `sharedData`, or into a new bag when that is null, and runs the actions with it.
void RunItemActions(std::vector<Ref<IAction>> actions, Ref<ILocationItem> item, Ref<SharedData> sharedData = nullptr);

// The same for the actions of a config, which all of its items share: copies run, so that a delayed action keeps its
// own item, and the config holds on to none.
void RunSharedItemActions(std::vector<Ref<IAction>> actions, Ref<ILocationItem> item,
                          Ref<SharedData> sharedData = nullptr);

// Null when the bag is null or has none.
Ref<ILocationItem> ItemInContext(const Ref<SharedData>& sharedData);

}  // namespace Tidewell
