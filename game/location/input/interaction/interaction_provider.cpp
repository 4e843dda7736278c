/*
 * Builds a location's input systems when the provider runs and takes them down when it is
 * released. OnRun waits for the items provider, instantiates each system whose template is set,
 * picks a controller by location type and then initializes them. Calls about the selection or the
 * blinking go on to the click system, and without one they do nothing or return null. The drag
 * flag is kept here, and each set is passed on as a message.
 */
#include "game/location/input/interaction/interaction_provider.h"

#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/expeditions/interaction/expedition_interaction_controller.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/appliances/input_animation_container.h"
#include "game/location/input/drag/friendly_drag_system.h"
#include "game/location/input/interaction/click_system.h"
#include "game/location/input/interaction/grab_system.h"
#include "game/location/input/interaction/interaction_controller.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

REGISTER_STORED(InteractionProvider);

namespace {

// Expedition maps and the competition island decide themselves what a tap on an item means.
Ref<IInteractionController> CreateInteractionController(const Ref<ILocationItemsProvider>& items) {
  const auto type = LocationUtility::GetCurrentLocationType();
  if (type == LocationType::PermanentExpedition || type == LocationType::TemporaryExpedition ||
      type == LocationType::Olympia)
    return New<ExpeditionInteractionController>(items);
  return New<TownInteractionController>(items);
}

}  // namespace

// Works in two phases: the systems are all built before the first is initialized, so none starts
// while another's template is still being instantiated.
Task<> InteractionProvider::OnRun() {
  const auto locationService = Session::Service::Get<ILocationService>();
  const auto items = co_await Session::Provider::RunAndGet<ILocationItemsProvider>();

  if (_clickSystemReference.IsSet()) {
    _clickSystem = (co_await InstantiateSystem(_clickSystemReference))->GetComponent<ClickSystem>();
    _clickSystem->Setup(locationService->GetLocationGrid(LocationGridType::Default), items);
  }
  // Made in code rather than from a template, so it exists after every completed run, and
  // OnRelease has no scene object to destroy for it.
  _dragFriendlySystem = New<FriendlyDragSystem>(this);
  if (_dragSystemReference.IsSet())
    _dragSystem = (co_await InstantiateSystem(_dragSystemReference))->GetComponent<IDragSystem>();
  if (_grabSystemReference.IsSet())
    _grabSystem = (co_await InstantiateSystem(_grabSystemReference))->GetComponent<IGrabSystem>();

  _interactionController = CreateInteractionController(items);
  _interactionController->Initialize();
  // A system whose reference is empty was left null above, so the optional ones are tested before
  // use.
  if (Alive(_clickSystem)) _clickSystem->Initialize();
  if (Alive(_dragSystem)) co_await _dragSystem->Initialize();
  co_await _dragFriendlySystem->Initialize();
  if (Alive(_grabSystem)) _grabSystem->Initialize();
}

// Each exchange empties the field before its system is released, so a call such as SelectedView
// during the teardown already finds nothing. Release comes before Destroy, while the system's
// object still exists. A second call finds null fields and does nothing.
void InteractionProvider::OnRelease() {
  if (const auto system = std::exchange(_clickSystem, nullptr); Alive(system)) {
    system->Release();
    system->Owner()->Destroy();
  }
  if (const auto system = std::exchange(_dragSystem, nullptr); Alive(system)) {
    system->Release();
    system->GameObject()->Destroy();
  }
  if (const auto system = std::exchange(_dragFriendlySystem, nullptr)) system->Release();
  if (const auto system = std::exchange(_grabSystem, nullptr); Alive(system)) {
    system->Release();
    system->GameObject()->Destroy();
  }
  if (const auto controller = std::exchange(_interactionController, nullptr)) controller->Release();
}

Task<Ref<SceneObject>> InteractionProvider::InstantiateSystem(AssetReference reference) {
  return InstantiateAssetCommand(reference, nullptr, true, ReleaseTrigger()).Execute();
}

Ref<ISelectedView> InteractionProvider::SelectedView() const {
  return Alive(_clickSystem) ? _clickSystem->SelectedView() : nullptr;
}

void InteractionProvider::Deselect(uint32_t itemId) {
  if (Alive(_clickSystem)) _clickSystem->Deselect(itemId);
}

void InteractionProvider::PlayBlinkAnimation(const Ref<SceneObject>& target) {
  if (Alive(_clickSystem)) _clickSystem->GetInputAnimationContainer()->ContinuousBlink().Play(target);
}

void InteractionProvider::StopBlinkAnimation(const Ref<SceneObject>& target) {
  if (Alive(_clickSystem)) _clickSystem->GetInputAnimationContainer()->ContinuousBlink().Stop(target);
}

void InteractionProvider::SetIsDragNow(bool isDragNow) {
  // The flag changes before the message goes out, so a subscriber that asks IsDragNow gets the new
  // value.
  _isDragNow = isDragNow;
  if (isDragNow)
    Message::Shop::FriendlyMoveStart::Publish();
  else
    Message::Shop::FriendlyMoveEnd::Publish();
}

// Lists the templates that OnRun instantiates. The click-place template is not among them: this
// class only hands out its reference.
std::vector<AssetUid> InteractionProvider::GetAssets() const {
  std::vector<AssetUid> assets;
  AppendAssets(assets, {_dragSystemReference, _grabSystemReference, _clickSystemReference});
  return assets;
}

}  // namespace Tidewell
