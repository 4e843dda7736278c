/*
 * Tracks which items each actor wants blinking and turns changes into start and stop calls on the
 * interaction provider. Show and Hide first take the actor's entry out of the shared map, so that
 * IsHighlighted then answers for the remaining actors. A removal message prunes the lists, so that
 * removed items are no longer held here.
 */
#include "game/location_items/selection/location_items_highlight_module.h"

#include "game/core/collections/lists.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/view.h"

namespace Tidewell {

Task<> LocationItemsHighlightModule::OnInitialize() {
  _removals = Message::LocationItem::Remove::Subscribe(this, [this](const Message::LocationItem::Remove& remove) {
    // An actor whose list runs empty keeps its entry, and so is not new to Show.
    for (auto& [actor, items] : _itemsByActor)
      std::erase_if(items, [&](const Ref<ILocationItem>& item) { return Contains(remove.ItemIds, item->ItemId()); });
  });
  return {};
}

void LocationItemsHighlightModule::Show(const Object* actor, const Items& items) {
  // Must be read before TakeItemsOf removes the entry. A new actor restarts the blink even of
  // items that others highlight.
  const bool isNewActor = !_itemsByActor.contains(actor);
  const Items former = TakeItemsOf(actor);
  for (const auto& item : items)
    if (isNewActor || (!Contains(former, item) && !IsHighlighted(item))) StartBlink(*item);
  _itemsByActor[actor] = items;
  // The new list is stored by now, which spares items in both. For a lone actor, going from {1, 2}
  // to {2, 3} starts 3 and stops 1.
  for (const auto& item : former)
    if (!IsHighlighted(item)) StopBlink(*item);
}

void LocationItemsHighlightModule::Hide(const Object* actor) {
  Items released = TakeItemsOf(actor);
  // With the map emptied, IsHighlighted is false for everything collected, so the loop below stops
  // it all.
  if (!actor)
    for (const auto& [other, items] : std::exchange(_itemsByActor, {})) AddRange(released, items);
  for (const auto& item : released)
    if (!IsHighlighted(item)) StopBlink(*item);
}

bool LocationItemsHighlightModule::IsHighlighted(const Ref<ILocationItem>& item) const {
  return std::ranges::any_of(_itemsByActor, [&](const auto& entry) { return Contains(entry.second, item); });
}

LocationItemsHighlightModule::Items LocationItemsHighlightModule::TakeItemsOf(const Object* actor) {
  auto node = _itemsByActor.extract(actor);
  return node ? std::move(node.mapped()) : Items{};
}

void LocationItemsHighlightModule::StartBlink(const ILocationItem& item) const {
  StopBlink(item);
  if (const Ref<IView> view = LiveViewOf(item)) _interactionProvider->PlayBlinkAnimation(view->GameObject());
}

void LocationItemsHighlightModule::StopBlink(const ILocationItem& item) const {
  if (const Ref<IView> view = LiveViewOf(item)) _interactionProvider->StopBlinkAnimation(view->GameObject());
}

}  // namespace Tidewell
