/*
 * Runs the move of one existing item from lift to drop. A Begin message starts MoveProcessing,
 * which raises the shared IsDragNow flag, hides the object and shows the popup; ChooseCell then
 * frees the item's cells, waits for the mover's result and places the item. Scope guards undo each
 * of these steps when a run is cut short. The awaits that wait on the player or the popup carry
 * the token of _running, which Release cancels.
 */
#include "game/location/input/drag/friendly_drag_system.h"

#include "base/async/scope_guard.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/placing/shop_confirm_place_popup.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/drag/shop_friendly_place_command.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/placement/place_commands.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/commands/hide_element_command.h"

namespace Tidewell {
namespace {

// The footprint is worked out from the model's position at the time of the call, so freeing before
// a move and taking after it can touch different cells.
void SetCellsTaken(ILocationGrid& grid, const ILocationItem& item, bool areTaken) {
  constexpr auto mask = TownLocationCellMask::LocationItem;
  for (const Vector2Int cell : FootprintOf(*item.Config(), item.Model()->AxialPosition(), item.Dimensions()))
    areTaken ? grid.AddCellMask(cell, mask) : grid.RemoveCellMask(cell, mask);
}

}  // namespace

// Holds while the mover is at work.
class FriendlyDragCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const auto interaction = Session::Provider::TryGet<IInteractionProvider>();
    co_return CheckResult{.Result = !interaction || interaction->IsDragNow()};
  }

  STORED(FriendlyDragCondition, BaseCondition);
};

REGISTER_STORED(FriendlyDragCondition);

Task<> FriendlyDragSystem::Initialize() {
  using Message::Input::Drag::Begin;
  _drags = Begin::Subscribe(this, [this](const Begin& drag) {
    // An id of 0 means that the dragged object belongs to no location item. The flag keeps a
    // second move from starting while one is running.
    if (drag.LocationItemId != 0 && !_interactionProvider->IsDragNow())
      MoveProcessing(drag.LocationItemId, drag.SceneObject).Forget();
  });
  return {};
}

void FriendlyDragSystem::Release() {
  // The subscription goes first, so that no new move can start while the running one is being
  // cancelled.
  _drags.Reset();
  _running.CancelAndRenew();
}

Task<> FriendlyDragSystem::MoveProcessing(uint32_t itemId, Ref<SceneObject> object) {
  const Ref<IInteractionProvider> interaction = _interactionProvider.Lock();
  const auto popup = New<ShopConfirmPlacePopupModel>();
  const auto setObjectActive = [&](bool isActive) {
    if (Alive(object)) object->SetActive(isActive);
  };
  // Raised before the first await, so that a Begin arriving while the popup opens is already
  // refused.
  interaction->SetIsDragNow(true);
  bool isEnded = false;
  // Covers every early exit. The popup is hidden here without waiting, since a scope guard cannot
  // await; the normal path below does wait, and then sets isEnded to switch this off.
  const ScopeGuard restore([&] {
    if (isEnded) return;
    setObjectActive(true);
    HideElementSafeCommand(popup).Execute().Forget();
    interaction->SetIsDragNow(false);
  });

  const Ref<ILocationItem> item = LocationItemsUtility::Provider()->GetLocationItem(itemId);
  setObjectActive(false);
  // The popup has to be up before ChooseCell, because ShopFriendlyPlaceCommand takes a later
  // OnShow as a refusal.
  co_await ShowConfirmPlacePopup(popup).WithToken(_running.Token());
  co_await ChooseCell(item, object, popup);
  setObjectActive(true);
  // The move ends only once its popup has gone, so that nothing is dragged again under it.
  co_await HideElementSafeCommand(popup).Execute().WithToken(_running.Token());
  isEnded = true;
  interaction->SetIsDragNow(false);
}

Task<> FriendlyDragSystem::ChooseCell(Ref<ILocationItem> item, Ref<SceneObject> object,
                                      Ref<ShopConfirmPlacePopupModel> popup) {
  const Ref<ILocationGrid> grid = Placement::Grid();
  const Ref<ILocationItemsProvider> items = LocationItemsUtility::Provider();
  // The item may be removed or the location closed during the awaits. Comparing the references
  // also rules out another item that now has the same id.
  const auto isOnMap = [&] { return Alive(grid) && items->TryGetLocationItem(item->ItemId()) == item; };
  SetCellsTaken(*grid, *item, false);
  // Runs after the placement below has finished, so it takes the cells where the model then
  // stands: the old ones if the move was refused.
  const ScopeGuard occupy([&] {
    if (isOnMap()) SetCellsTaken(*grid, *item, true);
  });

  const FriendlyPlaceCommandModel placing{.MoverReference = _interactionProvider->ItemClickPlaceReference(),
                                          .LocationItemConfig = item->Config(),
                                          .TargetObject = object,
                                          .StartPoint = item->Model()->AxialPosition(),
                                          .DragContinue = true,
                                          .PopupConfirmModel = popup};
  const auto [isPlaced, cell] = co_await ShopFriendlyPlaceCommand(placing).Execute().WithToken(_running.Token());
  if (Alive(object)) object->SetActive(true);
  if (isPlaced && isOnMap())
    co_await PlaceLocationItemCommand{items->GetContext(), item->Config(), item, cell}.Execute();
}

}  // namespace Tidewell
