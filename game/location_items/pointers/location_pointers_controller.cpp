/*
 * Shows hint pointers by publishing messages for the pointer UI, and keeps track of them by alias
 * so that they can be hidden again. Item pointers and cell pointers are listed apart, but share
 * one alias space and one map of timeouts. Showing first hides whatever has the alias, then
 * records the new pointer, publishes it and, for a positive timeout, waits and hides it.
 * Initialize() connects this to the messages, and Release() drops the subscriptions and stops the
 * waits.
 */
#include "game/location_items/pointers/location_pointers_controller.h"

#include <algorithm>

#include "base/async/when.h"
#include "engine/loop/waits.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/narrative/pointers/pointer_turns.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

void LocationPointersController::Initialize() {
  _compositeDisposable += Message::LocationItem::ShowPointer::Subscribe(
      this,
      [this](const Message::LocationItem::ShowPointer& message) {
        const auto item = message.LocationItem;
        // The item may have been destroyed by the time the message is handled.
        if (!Alive(item)) return;
        // An item that the fog hides gets its cell pointed at, where the map lets a pointer stand.
        if (item->VisibleAlpha() < 1)
          ShowOnCell(ClampPointerPosition(item->Model()->AxialPosition()), message.Uid, message.HideTimeout,
                     message.PivotId)
              .Forget();
        else
          ShowOnItem(item, message.Uid, message.HideTimeout, message.PivotId).Forget();
      },
      0);
  _compositeDisposable += Message::LocationItem::HidePointer::Subscribe(
      this,
      [this](const Message::LocationItem::HidePointer& message) {
        HideLocationItemPointerByItemUid(message.RootLocationItemUid);
      },
      0);
  _compositeDisposable += Message::LocationItem::State::Switched::Subscribe(
      this,
      [this](const Message::LocationItem::State::Switched& message) {
        if (message.LocationItemModel) HideLocationItemPointerByItemUid(message.LocationItemModel->Uid());
      },
      0);
  _compositeDisposable += Message::LocationItem::Removed::Subscribe(
      this,
      [this](const Message::LocationItem::Removed& message) {
        for (const auto& removed : message.Items)
          if (removed.LocationItemModel) HideLocationItemPointerByItemUid(removed.LocationItemModel->Uid());
      },
      0);
  _compositeDisposable += Message::Location::ShowPointer::Subscribe(
      this,
      [this](const Message::Location::ShowPointer& message) {
        // The cell is taken as the message gives it; only the fog case above goes through
        // ClampPointerPosition().
        ShowOnCell(message.AxialPosition, message.PointerAlias, message.HideTimeout, message.PivotId).Forget();
      },
      0);
}

Vector2Int LocationPointersController::ClampPointerPosition(Vector2Int cell) {
  const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  // Only a tiled location has bounds to offer; elsewhere the cell comes back unchanged.
  return logic ? logic->ClampPointerPosition(cell) : cell;
}

void LocationPointersController::Release() {
  _compositeDisposable.Clear();
  _locationItemPointers.clear();
  _locationCoordinatesPointerAliases.clear();
  // A cancelled HideAfter() returns without touching this map, which keeps the loop's iterator
  // valid.
  for (const auto& [alias, source] : _cancellationTokensByAlias) source->Cancel();
  _cancellationTokensByAlias.clear();
}

void LocationPointersController::Show(Ref<ILocationItem> locationItem, std::string uid, float hideTimeout) {
  if (Alive(locationItem)) ShowOnItem(std::move(locationItem), std::move(uid), hideTimeout, {}).Forget();
}

// A lens, a selection or a task's Go answers what the player has just done; a lesson that asks for a timed arrow has
// claimed its turn already.
void LocationPointersController::AnswerTurn(const std::string& alias) {
  const auto pointers = Session::Provider::TryGet<IPointerProvider>();
  const auto turns = pointers ? pointers->Turns() : nullptr;
  // An alias that takes part in the turns is left to them; others are answered here. Without a
  // session provider or its turns there is nothing to tell.
  if (turns && !turns->TakesPart(alias)) turns->Answer(alias);
}

Task<> LocationPointersController::ShowOnItem(Ref<ILocationItem> item, std::string alias, float timeout,
                                              std::string pivotId) {
  // The old pointer must be gone before the new one is published, because hiding goes by alias and
  // would hit the new one too.
  co_await HideBoth(alias);
  AnswerTurn(alias);
  _locationItemPointers.emplace_back(alias, item);
  Message::Ui::Pointer::Simple::ShowItem::Publish(item, alias, pivotId);
  // With a timeout of zero or less the pointer stays until something else hides it.
  if (timeout > 0) co_await HideAfter(alias, timeout, true);
}

Task<> LocationPointersController::ShowOnCell(Vector2Int cell, std::string alias, float timeout, std::string pivotId) {
  co_await HideBoth(alias);
  AnswerTurn(alias);
  // Another call with the same alias may have added it while this one waited in HideBoth(), and an
  // alias is listed here once.
  if (std::ranges::find(_locationCoordinatesPointerAliases, alias) == _locationCoordinatesPointerAliases.end())
    _locationCoordinatesPointerAliases.push_back(alias);
  Message::Ui::Pointer::Simple::ShowCoordinate::Publish(cell, alias, pivotId);
  if (timeout > 0) co_await HideAfter(alias, timeout, false);
}

Task<> LocationPointersController::HideAfter(std::string alias, float timeout, bool isItem) {
  // Shared between this wait and the map, so that the source outlives the removal of its entry in
  // CancelTimeout().
  const auto source = std::make_shared<CancellationSource>();
  _cancellationTokensByAlias[alias] = source;
  try {
    co_await Delay(FromSeconds(timeout), source->Token());
  } catch (const CancelledError&) {
    // A cancelled wait means that the pointer was already hidden or replaced, so hiding by alias
    // now could take away its successor.
    co_return;
  }
  // Hiding also removes this wait's own entry from the map; the cancel it triggers comes after the
  // delay is over and changes nothing.
  co_await (isItem ? HideItemPointer(alias) : HideLocationCoordinatesPointer(alias));
}

Task<> LocationPointersController::HideBoth(std::string alias) {
  // Both calls update their lists and cancel the timeout at once; only the hiding of the elements
  // is waited for.
  return WhenAll({HideItemPointer(alias), HideLocationCoordinatesPointer(alias)});
}

void LocationPointersController::CancelTimeout(const std::string& alias) {
  if (const auto found = _cancellationTokensByAlias.find(alias); found != _cancellationTokensByAlias.end()) {
    // The copy keeps the source alive once its entry is erased, and the entry goes first so that
    // code resumed by Cancel() finds the map already settled.
    const auto source = found->second;
    _cancellationTokensByAlias.erase(found);
    source->Cancel();
  }
}

Task<> LocationPointersController::HideItemPointer(std::string alias) {
  const auto found =
      std::ranges::find(_locationItemPointers, alias, &std::pair<std::string, Ref<ILocationItem>>::first);
  // An alias without an item pointer is no error, and its timeout is left alone since it may
  // belong to a cell pointer.
  if (found == _locationItemPointers.end()) return {};
  _locationItemPointers.erase(found);
  CancelTimeout(alias);
  return HideElementByAliasCommand(alias).Execute();
}

Task<> LocationPointersController::HideLocationCoordinatesPointer(std::string alias) {
  const auto found = std::ranges::find(_locationCoordinatesPointerAliases, alias);
  if (found == _locationCoordinatesPointerAliases.end()) return {};
  _locationCoordinatesPointerAliases.erase(found);
  CancelTimeout(alias);
  return HideElementByAliasCommand(alias).Execute();
}

void LocationPointersController::HideLocationItemPointerByItemUid(const std::string& itemUid) {
  for (const auto& [alias, item] : _locationItemPointers)
    if (item && item->Model() && item->Model()->Uid() == itemUid) {
      // This erases from the list being walked, so the loop must end here. The alias is passed by
      // value and thus survives the erasure of its own entry.
      HideItemPointer(alias).Forget();
      return;
    }
}

}  // namespace Tidewell
