/*
 * Runs narrative actions for an item by putting the item into their shared data under one key,
 * from which ItemInContext reads it back.
 */
#include "game/location_items/item/item_actions.h"

#include "game/location_items/item/location_item.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/shared_data.h"

namespace Tidewell {

void RunItemActions(Actions actions, Ref<ILocationItem> item, Ref<SharedData> sharedData) {
  if (!sharedData) sharedData = New<SharedData>();
  sharedData->SetValue(ILocationItem::SharedDataKey, item);
  for (const auto& action : actions) {
    NodeExtensions::Initialize(action, sharedData);
    action->Run();
  }
}

void RunSharedItemActions(Actions actions, Ref<ILocationItem> item, Ref<SharedData> sharedData) {
  // The vector is this function's own copy, so putting deep copies into it leaves the caller's
  // list and its actions untouched.
  for (auto& action : actions) action = DeepCopy(action);
  RunItemActions(std::move(actions), std::move(item), std::move(sharedData));
}

Ref<ILocationItem> ItemInContext(const Ref<SharedData>& sharedData) {
  return sharedData ? sharedData->GetValue<Ref<ILocationItem>>(ILocationItem::SharedDataKey) : nullptr;
}

}  // namespace Tidewell
