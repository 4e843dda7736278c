/*
 * Finds items by id, consumable, uid or contract, then steers the camera and publishes messages or
 * clicks for them. Searches by condition take their candidates from the items provider in order of
 * distance, so the front one is the nearest. Camera moves and pointers are started without being
 * awaited; the waits here are for an item to become live, for the shop and for a view to show. The
 * coroutine commands take themselves by value, because they may outlive the object they were
 * called on.
 */
#include "game/location_items/selection/select_item_commands.h"

#include "base/async/task_source.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/shop/catalogue/shop_item_yielding.h"
#include "game/commerce/shop/pointer/show_shop_item_command.h"
#include "game/core/collections/lists.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/scene/renderer_controller.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/location_items/states/state_abilities.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {
namespace {

constexpr TimeSpan WAIT_LOCATION_ITEM_TIMEOUT = 1s;
constexpr float POINTER_SHOW_TIMEOUT = 5;
constexpr char POINTER_ALIAS[] = "select_location_item_pointer";

// Forget lets the caller go on while the camera is still moving.
void FocusOnItem(const Ref<ILocationItem>& item) { FocusCameraCommand{item}.Execute().Forget(); }

// The item answers as if it had been tapped.
void SelectView(const IView& view) {
  // A view may have no input listener; the message then carries a null appliance.
  const Ref<IInputListener> listener = view.GetInputListener();
  Message::LocationItem::Select::Publish(view.GameObject(), listener ? listener->VisualAppliance() : nullptr);
}

// Completes at once for a visible renderer, otherwise on its next visibility change. The task
// source keeps the subscription, which would otherwise end with this function. The caller has to
// look at the item again afterwards, since it may have changed during the wait.
Task<> WaitUntilShown(const Ref<IRendererController>& controller) {
  if (controller->Visible()) return {};
  const TaskSource<> change;
  change.Keep(controller->VisibleChangedEvent().Subscribe([change] { change.Complete(); }));
  return change.GetTask();
}

// An item that has just been bought may not be live yet.
Task<Ref<ILocationItem>> FindLocationItemByItemId(uint32_t itemId) {
  const Ref<ILocationItemsProvider> provider = LocationItemsUtility::Provider();
  // A single pause, not a poll: the item is looked up once more after a second, and the result is
  // null if it is still not live.
  if (!provider->TryGetLocationItem(itemId)) co_await Delay(WAIT_LOCATION_ITEM_TIMEOUT);
  co_return provider->TryGetLocationItem(itemId);
}

bool HasContract(const ILocationItem& item, bool (Contract::*test)() const) {
  return std::ranges::any_of(item.Model()->Contracts(),
                             [&](const Ref<Contract>& contract) { return (*contract.*test)(); });
}

// A parent without contracts accepts any other item of its uid. Otherwise the two must differ in
// progress: a completed contract on one side and a processing one on the other. A parent whose
// contracts are neither has no followers.
bool MayFollow(const ILocationItem& parent, const ILocationItem& item) {
  if (item.Uid() != parent.Uid() || item.ItemId() == parent.ItemId()) return false;
  return parent.Model()->Contracts().empty() ||
         (HasContract(parent, &Contract::IsCompleted) && HasContract(item, &Contract::IsProcessing)) ||
         (HasContract(parent, &Contract::IsProcessing) && HasContract(item, &Contract::IsCompleted));
}

}  // namespace

Vector2Int SelectLocationItemCommand::CalculateAxialPosition() const {
  constexpr Vector2Int nowhere{-1, -1};
  // An explicit {-1, -1} counts as not given, so it falls through to the next source just as an
  // empty optional does.
  if (AxialPosition.value_or(nowhere) != nowhere) return *AxialPosition;
  // A kind with no items on the map also falls through, to the character's cell.
  if (!AxialItemUid.empty())
    if (const LocationItems items = LocationItemsUtility::Provider()->GetLocationItemsByKind(AxialItemUid);
        !items.empty())
      return items.front()->Model()->AxialPosition();
  // On a map with a walking character, from where it stands.
  return LocationUtility::GetCurrentLocationLogic() ? LocationUtility::GetCharacterAxialPosition() : nowhere;
}

Ref<ILocationItem> FindLocationItemYielding(const std::string& consumableUid, Vector2Int from) {
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  if (!provider) return nullptr;
  const auto yieldsIt = [&](const Ref<ILocationItem>& item) {
    return std::ranges::any_of(item->GetRequiredAttachments(), [&](const auto& attachment) {
      // An attachment may have no consumable config, hence the null test before the uid is
      // compared.
      const auto config = attachment->GetConsumableConfig();
      return config && config->Uid() == consumableUid;
    });
  };
  const LocationItems all = provider->GetOrdererLocationItems(from, yieldsIt);
  if (all.empty()) return nullptr;
  // Usable items take precedence over nearer ones that are not. Only if none is usable do the rest
  // compete, and then the most visible wins: of alphas 0.2, 0.7 and 0.7 in order of distance, the
  // second item.
  const LocationItems usable = Where(all, [](const Ref<ILocationItem>& item) { return IsUsable(*item); });
  return GetWithMax(usable.empty() ? all : usable, [](const Ref<ILocationItem>& item) { return item->VisibleAlpha(); });
}

Task<> SelectLocationItemCommand::Execute(this SelectLocationItemCommand self) {
  Ref<ILocationItem> item;
  // A consumable takes precedence over ItemId, which is then ignored. This search does not wait
  // for a late item, unlike the one by id.
  if (self.Consumable)
    item = FindLocationItemYielding(self.Consumable->Uid(), self.CalculateAxialPosition());
  else
    item = co_await FindLocationItemByItemId(self.ItemId);
  // An item missing by id ends the command quietly, as the shop is a way out for consumables
  // alone. The command also ends after the shop entry is shown, since there is still no item to
  // focus on.
  if (!item && self.Consumable) {
    // A newcomer may not own the tree or the animal yet.
    if (std::string entry = co_await FindShopItemYielding(self.Consumable->Uid()); !entry.empty())
      co_await ShowShopItemCommand{.ShopItemUid = std::move(entry), .Timeout = POINTER_SHOW_TIMEOUT}.Execute();
  }
  if (!item) co_return;

  // The pointer command moves the camera itself, so just one of the two branches runs.
  if (self.ShowPointer)
    ShowQuestLocationItemPointerCommand{item, POINTER_ALIAS, POINTER_SHOW_TIMEOUT}.Execute().Forget();
  else
    FocusOnItem(item);

  // Without Select the view stays null and the command ends here, with the camera already on its
  // way.
  const Ref<IView> view = self.Select ? LiveViewOf(*item) : nullptr;
  if (!view) co_return;
  co_await WaitUntilShown(view->GetRendererController());
  // The state and the view are read again because either may have been replaced during the wait.
  // States that are not IAutoSelectable, or that refuse at this moment, are left unselected.
  const auto selectable = As<IAutoSelectable>(item->ActiveState());
  if (const Ref<IView> shown = LiveViewOf(*item); shown && selectable && selectable->CanSelect()) SelectView(*shown);
}

Task<> ShowQuestLocationItemPointerCommand::Execute() const {
  // The item may have been destroyed between the creation of the command and its execution; then
  // neither the camera nor the pointer is touched.
  if (!Alive(Item)) return {};
  // A faded item is approached by its cell, without the camera lock; a fully visible one is itself
  // the target. The pointer is requested in both cases.
  if (Item->VisibleAlpha() < 1)
    FocusCameraCommand{Item->Model()->AxialPosition()}.Execute().Forget();
  else
    FocusCameraCommand{.Target = Item, .LockCameraUntilCompete = true}.Execute().Forget();
  Message::LocationItem::ShowPointer::Publish(Item, PointerAlias, PointerTimeout, PivotId);
  return {};
}

Task<> ShowQuestLocationCoordinatePointerCommand::Execute() const {
  FocusCameraCommand{AxialPosition}.Execute().Forget();
  Message::Location::ShowPointer::Publish(AxialPosition, PointerAlias, PointerTimeout, PivotId);
  return {};
}

// Does nothing without a provider or a parent. The camera goes to the nearest follower even if
// that has no live view, in which case nothing is selected.
Task<> SelectNearestLocationItemCommand::Execute(this SelectNearestLocationItemCommand self) {
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  if (!provider || !self.Parent) co_return;
  const LocationItems followers =
      provider->GetOrdererLocationItems(self.Parent->Model()->AxialPosition(),
                                        [&](const Ref<ILocationItem>& item) { return MayFollow(*self.Parent, *item); });
  if (followers.empty()) co_return;
  FocusOnItem(followers.front());
  if (const Ref<IView> view = LiveViewOf(*followers.front())) SelectView(*view);
}

Task<> SelectNextSpeedUpLocationItem(Ref<ILocationItem> parent, std::vector<std::string> contractIds,
                                     StoredLinks::Fits isWantedState) {
  const auto runsWantedContract = [&](const Ref<ILocationItem>& item) {
    if (!item->ActiveState() || !isWantedState(*item->ActiveState())) return false;
    // Only the first contract that is processing and not complete is compared with the ids; a
    // later one on the same item is not considered.
    const auto running =
        Find(item->Model()->Contracts(), [](const auto& each) { return each->Processing && !each->Complete; });
    return running && Contains(contractIds, running->Id);
  };
  const LocationItems items =
      LocationItemsUtility::Provider()->GetOrdererLocationItems(parent->Model()->AxialPosition(), runsWantedContract);
  const Ref<IView> view = items.empty() ? nullptr : LiveViewOf(*items.front());
  // Only the nearest match is tried. If it has no live view or no input listener, the command ends
  // without moving the camera or going on to the next item.
  if (!view || !view->GetInputListener()) co_return;
  FocusOnItem(items.front());
  // The camera has only begun to move, so the item may still be off screen when the click is made.
  PerformClickCommand{.View = view, .AllowClickOutsideScreen = true}.Execute().Forget();
}

Task<> AdjustCameraToTileCommand::Execute(this AdjustCameraToTileCommand self) {
  const Ref<Camera> camera = CameraUtility::WorldCamera();
  const Ref<ILocation> location = LocationUtility::Service()->Location();
  if (!camera || !location) co_return;
  const Vector2 from = camera->Owner()->Position().XY();
  const Vector2 way = location->DefaultGrid()->GetWorldPosition(Vector2Int{self.X, self.Y}).XY() - from;
  // The zero test is on the cell's coordinates, not on the distance. With the camera at (2, 3), a
  // cell at world (10, 7) and a coefficient of 0.5, the step is (4, 2) and the target (6, 5); were
  // Y 0, the step would be (4, 0).
  const Vector2 step = Vector2{self.X != 0 ? way.X : 0, self.Y != 0 ? way.Y : 0} * self.AdjustCoefficient;
  Vector2 target = from + step;
  // The correction applies to the spot where the camera would stop, so it has to follow the scaled
  // step. Without a container or a controller the target stays as computed.
  if (const auto container = CameraUtility::GetCameraContainer(); self.KeepInSight && container)
    if (const auto& controller = container->GetCameraController())
      target = controller->ClearOfInterface(target, *self.KeepInSight);
  Message::Camera::Position::FocusToPosition::Publish({.WorldPosition = target});
}

}  // namespace Tidewell
