#include "game/commerce/shop/placing/shop_placing_run.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "base/async/scope_guard.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "game/commerce/shop/placing/shop_confirm_place_popup.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/drag/shop_friendly_place_command.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/move_location_item_controller.h"
#include "game/location_items/placement/place_commands.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"

namespace Tidewell {

namespace {

// The search walks out from its start along one axis first, so starting each time from the same end of a row of
// fields would draw the row on and on; from the one in the middle, a bought field joins the block where it is nearest.
Ref<ILocationItem> MiddleOfKind(const LocationItems& items) {
  if (items.empty()) return nullptr;
  const auto at = [](const Ref<ILocationItem>& item) {
    const Vector2Int cell = item->Model()->AxialPosition();
    return Vector2{static_cast<float>(cell.X), static_cast<float>(cell.Y)};
  };
  Vector2 sum;
  for (const auto& item : items) sum += at(item);
  const Vector2 middle = sum / static_cast<float>(items.size());
  return *std::ranges::min_element(items, {},
                                   [&](const Ref<ILocationItem>& item) { return (at(item) - middle).SquaredLength(); });
}

Ref<IInteractionProvider> MapInteraction() { return Session::Provider::Get<IInteractionProvider>(); }

Ref<ILocationGrid> PlacingGrid() { return LocationUtility::Service()->Location()->DefaultGrid(); }

}  // namespace

ShopPlacingRun::ShopPlacingRun(Ref<ShopItemModel> model, Ref<BaseShopItemState> state,
                               Ref<BaseLocationItemConfig> config, AssetReference placedClip)
    : _model(std::move(model)),
      _state(std::move(state)),
      _config(std::move(config)),
      _placedClip(std::move(placedClip)) {}

Task<> ShopPlacingRun::StartMove(std::optional<Vector3> dropPosition) {
  const Ref<IInteractionProvider> interaction = MapInteraction();
  if (interaction->IsDragNow()) co_return;
  interaction->SetIsDragNow(true);
  const auto popup = New<ShopConfirmPlacePopupModel>();
  const ScopeGuard done([&] {
    HideElementSafeCommand(popup).Execute().Forget();
    interaction->SetIsDragNow(false);
  });

  if (!dropPosition) _model->ClosePopup();
  ShowPrice(*popup);
  co_await ShowConfirmPlacePopup(popup);
  Vector2Int cell = dropPosition ? PlacingGrid()->GetAxialPosition(*dropPosition) : co_await FindFreeCell();
  for (int standing = _model->Entry->CurrentItemQuantity();; cell = co_await FindFreeCell()) {
    const PlacingResult result = co_await PlaceCopy(cell, popup);
    if (result != PlacingResult::Success) co_return Message::Shop::TriedToPlace::Publish(_model->Entry, result);
    if (!HasAnotherCopy(++standing)) co_return;
    ShowPrice(*popup);
  }
}

Task<PlacingResult> ShopPlacingRun::PlaceCopy(Vector2Int startCell, Ref<ShopConfirmPlacePopupModel> popup) {
  const auto [isConfirmed, cell] =
      co_await ShopFriendlyPlaceCommand({.MoverReference = MapInteraction()->ItemClickPlaceReference(),
                                         .LocationItemConfig = _config,
                                         .StartPoint = startCell,
                                         .AutoCameraFocus = true,
                                         .PopupConfirmModel = popup})
          .Execute();
  if (!isConfirmed) co_return PlacingResult::CancelByUser;
  const ConsumableInfo price = _model->NextPrice();
  if (!co_await _state->BuyShopItem()) co_return PlacingResult::NotEnoughResources;

  PlacingGrid()->AddCellMasks(cell, _config->Dimensions(), TownLocationCellMask::LocationItem);
  co_await PlaceLocationItemCommand{MapInteraction()->GetContext(), _config, nullptr, cell, false, NewItemState()}
      .Execute();
  PlayEffectCommand{_placedClip}.Execute().Forget();
  Message::Shop::TriedToPlace::Publish(_model->Entry, PlacingResult::Success);
  Message::LocationItem::Bought::Publish(_config, price);
  if (!IsStored()) Message::Shop::BoughtItem::Publish(_model->Entry);
  co_return PlacingResult::Success;
}

Task<bool> ShopPlacingRun::PlaceByDragging() {
  for (int standing = _model->Entry->CurrentItemQuantity();; co_await NextFrame(Session::Token())) {
    const auto controller = New<MoveLocationItemController>(MoveLocationItemControllerModel{_config});
    const ScopeGuard done([&] { controller->TryDispose(); });
    if (!co_await controller->StartDrag()) co_return false;
    const ConsumableInfo price = _model->NextPrice();
    if (!co_await _state->BuyShopItem()) co_return false;

    const bool isLast = !HasAnotherCopy(++standing);
    co_await PlaceLocationItemCommand{Session::GetContext(),       _config, nullptr,
                                      controller->AxialPosition(), isLast,  NewItemState()}
        .Execute();
    PlayEffectCommand{_placedClip}.Execute().Forget();
    Message::LocationItem::Bought::Publish(_config, price);
    if (isLast) co_return true;
  }
}

std::string ShopPlacingRun::NewItemState() const { return IsStored() ? _config->StoredCopyStateId() : ""; }

// An unlimited entry is placed one at a time.
bool ShopPlacingRun::HasAnotherCopy(int standing) const {
  return _model->Entry->MultiBuild() && standing < _model->Limit() &&
         (!IsStored() || _model->Entry->FreeItemCount() > 0);
}

// Where the player sees it first: within the part of the view that the screen's buttons leave free, beside those of
// its kind that stand there, or, with none of its kind on the map, near the middle of that part. Else beside those
// of its kind that stand there, or else beside the item
// of the same kind that stands in the middle of its kind, or else in the middle of the screen; with room round it,
// and for a building with the whole of its picture clear of the others', where there is any within reach, and else on
// the nearest free ground. Beside its kind, ground on which it can be seen and reached comes before room further off:
// a field joins its block among the paths and bales round it, rather than start a block of its own out on the meadow.
Task<Vector2Int> ShopPlacingRun::FindFreeCell() {
  constexpr int SearchRange = 50;
  constexpr int NearRange = 8;  // From the middle of a block of fields to just past its edge.
  const LocationItems kind = LocationItemsUtility::Provider()->TryGetLocationItems(_config->Uid());
  const Ref<ILocationItem> neighbour = MiddleOfKind(kind);
  const Vector2Int dimensions = _config->GetVisualSettings().Dimensions();
  const auto product = _config->TryGetTrait<IShopProductTrait>();
  const Ref<SceneObject> look = product ? product->Preview() : nullptr;
  const auto search = [&](Vector2Int from, int range, PlacingRoom room, std::optional<Rect> within = {},
                          std::function<bool(Vector2Int)> accepts = {}) {
    return FindOptimalLocationPositionCommand{from, dimensions, range, _config->Uid(), room, look, within, accepts}
        .Find();
  };
  // With no more than a path or a row of bales between it and the nearest of its kind.
  const auto besideKind = [&, reach = std::max(dimensions.X, dimensions.Y) + 2](Vector2Int cell) {
    return std::ranges::any_of(kind, [&](const Ref<ILocationItem>& item) {
      const Vector2Int apart = item->Model()->AxialPosition() - cell;
      return std::max(std::abs(apart.X), std::abs(apart.Y)) <= reach;
    });
  };

  const Ref<Camera> camera = CameraUtility::WorldCamera();
  if (const Rect seen = camera ? GetFreeWorldRect(*camera) : Rect{}; seen.Width > 0 && seen.Height > 0) {
    LocationItems kindInSight;
    for (const auto& item : kind)
      if (seen.Contains(PlacingGrid()->GetWorldPosition(item->Model()->AxialPosition()).XY()))
        kindInSight.push_back(item);
    if (const Ref<ILocationItem> near = MiddleOfKind(kindInSight)) {
      // Where that part is full, just beyond it, where the camera has not far to go.
      for (const std::optional<Rect> within : {std::optional<Rect>(seen), std::optional<Rect>()})
        for (const PlacingRoom room : {PlacingRoom::AroundIt, PlacingRoom::InSight})
          if (const auto cell = search(near->Model()->AxialPosition(), NearRange, room, within, besideKind))
            co_return *cell;
    } else if (!neighbour) {
      const Vector2Int middle = PlacingGrid()->GetAxialPosition(Vector3{seen.Center().X, seen.Center().Y, 0});
      for (const PlacingRoom room : {PlacingRoom::AroundIt, PlacingRoom::InSight})
        if (const auto cell = search(middle, SearchRange, room, seen)) co_return *cell;
    }
  }

  const Vector2Int start =
      neighbour ? neighbour->Model()->AxialPosition()
                : PlacingGrid()->GetAxialPosition(Session::Service::Get<ICameraService>()->GetWorldCenter());
  if (neighbour) {
    // Out of sight, beside its kind too before elsewhere near its middle: the kind may spread further than the near
    // range, and a place within that range may lie a meadow away from every one of them.
    int spread = 0;
    for (const auto& item : kind) {
      const Vector2Int apart = item->Model()->AxialPosition() - start;
      spread = std::max({spread, std::abs(apart.X), std::abs(apart.Y)});
    }
    const int besideRange = 3 * (spread + std::max(dimensions.X, dimensions.Y) + 2) / 2 + 1;  // A ring's radius.
    for (const PlacingRoom room : {PlacingRoom::AroundIt, PlacingRoom::InSight})
      if (const auto cell = search(start, besideRange, room, {}, besideKind)) co_return *cell;
    for (const PlacingRoom room : {PlacingRoom::AroundIt, PlacingRoom::InSight})
      if (const auto cell = search(start, NearRange, room)) co_return *cell;
  }
  if (const auto roomy = search(start, SearchRange, PlacingRoom::AroundIt)) co_return *roomy;
  co_return co_await FindOptimalLocationPositionCommand{start, dimensions, SearchRange}.Execute();
}

void ShopPlacingRun::ShowPrice(ShopConfirmPlacePopupModel& popup) const {
  if (IsStored()) return;
  const ConsumableInfo price = _model->NextPrice();
  popup.Icon = GetIcon(price);
  popup.Price = price.Count;
  popup.UpdateModel();
}

}  // namespace Tidewell
