/*
 * Keeps a list of prompted items and cells, fed by the ShowPrompt and HidePrompt messages, and
 * reads it when a drag begins. If the dragged item is on the list, a tinted copy of its look is
 * put on the prompted cell, and the end of the drag destroys it. At most one such ghost exists at
 * a time, under a container that OnRun() creates and OnRelease() destroys.
 */
#include "game/location_items/placement/place_location_item_prompt_provider.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/scene/renderer_controller.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/drag/drag_interceptor.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/placement_preview.h"

namespace Tidewell {

REGISTER_STORED(PlaceLocationItemPromptProvider);

Task<> PlaceLocationItemPromptProvider::OnRun() {
  using namespace Message::LocationItem;
  namespace Drag = Message::Input::Drag;
  constexpr float LOCATION_ITEMS_CONTAINER_Z = -0.05f;
  const Ref<ILocationGrid> grid = Placement::Grid();
  _locationItemsContainer = SceneObject::Create(
      "LocationItemsPrompts", grid ? grid->Owner() : LocationUtility::Service()->Location()->LocationItemsContainer());
  _locationItemsContainer->SetLocalPosition({0, 0, LOCATION_ITEMS_CONTAINER_Z});

  _compositeDisposable += ShowPrompt::Subscribe(this, [this](const ShowPrompt& prompt) {
    _trackedItems.push_back({prompt.LocationItemUid, prompt.TargetAxialPosition});
  });
  // This forgets the whole list, but a ghost that is already up stays until its drag ends.
  _compositeDisposable += HidePrompt::Subscribe(this, [this] { _trackedItems.clear(); });
  _compositeDisposable += Drag::Begin::Subscribe(this, [this](const Drag::Begin& drag) {
    // Drags that do not carry the fake item flag, or whose object has no interceptor, show
    // nothing.
    if (const auto dragged = drag.FakeLocationItem ? drag.SceneObject->GetComponent<DragInterceptor>() : nullptr)
      ShowPromptFor(*dragged);
  });
  _compositeDisposable += Drag::End::Subscribe(this, &PlaceLocationItemPromptProvider::DestroyPreview);
  return {};
}

void PlaceLocationItemPromptProvider::OnRelease() {
  _compositeDisposable.Clear();
  _preview = nullptr;
  if (const auto container = std::exchange(_locationItemsContainer, nullptr)) container->Destroy();
}

void PlaceLocationItemPromptProvider::ShowPromptFor(const DragInterceptor& dragged) {
  // The first match wins: with one uid prompted at (3, 4) and then at (5, 6), the ghost stands at
  // (3, 4).
  const auto prompt = std::ranges::find(_trackedItems, dragged.LocationItemConfig->Uid(), &Prompt::Uid);
  if (prompt == _trackedItems.end()) return;
  // Two drag beginnings without an end between them would otherwise leave the first ghost behind.
  DestroyPreview();
  _preview = Placement::CreatePreview(dragged.Preview, _locationItemsContainer);
  if (const auto grid = Placement::Grid()) _preview->SetPosition(grid->GetWorldPosition(prompt->Cell));
  // Drops the depth that came with the world position, so that the ghost lies in the container's
  // plane.
  _preview->SetLocalPosition(_preview->LocalPosition().XY());

  const auto controller = _preview->GetComponent<IRendererController>();
  controller->SetOverlayColor(_overlayColor);
  controller->SetVisibleAlpha(_visibleAlpha);
  for (const auto& renderer : controller->Renderers()) _targetWrappedSortingLayer.ApplyTo(*renderer);
}

void PlaceLocationItemPromptProvider::DestroyPreview() {
  if (const auto preview = std::exchange(_preview, nullptr)) preview->Destroy();
}

}  // namespace Tidewell
