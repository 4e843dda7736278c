/*
 * Sorts the canvases below the root into layers and others, then hands each the UI camera and a
 * resolution multiplier from the rations. Initialize must run before GetLayer and SetCamera, which
 * work on what it collected.
 */
#include "game/ui/framework/service/ui_container.h"

#include "engine/canvas/canvas.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/location/camera/snapped_to_location.h"
#include "game/ui/framework/screen/screen_rations_config.h"

namespace Tidewell {

void UiCanvasContainer::SetCamera(const Ref<Camera>& uiCamera, const LayerRationsConfig& screenRations) {
  // Multiplies the value the scaler has now, so repeated calls compound: 1.2 applied twice gives
  // 1.44.
  _canvasScaler->SetReferenceResolution(_canvasScaler->ReferenceResolution() * screenRations.GetResolutionMultiplier());
  _rootCanvas->SetPlaneDistance(1);
  _rootCanvas->SetWorldCamera(uiCamera);
}

void UiCanvasContainer::OnValidate() {
  if (!_rootCanvas) _rootCanvas = Owner()->GetComponentInParent<Canvas>(Inactive::Include);
  if (!_canvasScaler) _canvasScaler = Owner()->GetComponentInParent<CanvasScaler>(Inactive::Include);
}

Ref<UiLayerContainer> UiContainer::GetLayer(UiElementLayer layer) const {
  if (_layers.contains(layer)) return _layers.at(layer);
  Log::Warning("Not found layer: " + EnumName(layer));
  return nullptr;
}

void UiContainer::SetCamera(const Ref<Camera>& uiCamera, const ScreenRationsConfig& screenRations) {
  for (const auto& [layer, container] : _layers) container->SetCamera(uiCamera, *screenRations.GetLayerRations(layer));
  // Canvases that are no layer themselves take the rations of TopLayer.
  for (const auto& container : _canvasContainers)
    container->SetCamera(uiCamera, *screenRations.GetLayerRations(UiElementLayer::TopLayer));
}

void UiContainer::Initialize() {
  // Without this a repeated call would list these canvases twice, and SetCamera would then scale
  // them twice.
  _canvasContainers.clear();
  for (const auto& container : Owner()->GetComponentsInChildren<UiCanvasContainer>(Inactive::Include)) {
    if (const auto layer = As<UiLayerContainer>(container))
      _layers[layer->LayerType()] = layer;
    else
      _canvasContainers.push_back(container);
  }
  // Comes last, so that the layers are already collected when the objects below start.
  InitializeOthersBelow(*Owner());
}

void UiContainer::Release() { ReleaseOthersBelow(*Owner()); }

REGISTER_STORED(UiCanvasContainer);
REGISTER_STORED(UiLayerContainer);
REGISTER_STORED(UiContainer);

}  // namespace Tidewell
