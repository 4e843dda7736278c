#pragma once

#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"
#include "game/ui/framework/element/ui_element_layer.h"

namespace Tidewell {

class Camera;
class Canvas;
class CanvasScaler;
class LayerRationsConfig;
class ScreenRationsConfig;
class SnappedToLocation;

// A canvas of the UI container, which is given the UI camera and a scale that suits the screen.
class UiCanvasContainer : public Component {
public:
  void SetCamera(const Ref<Camera>& uiCamera, const LayerRationsConfig& screenRations);

private:
  void OnValidate() override;

  Ref<Canvas> _rootCanvas;
  Ref<CanvasScaler> _canvasScaler;

  STORED(UiCanvasContainer, Component, _rootCanvas, _canvasScaler);
};

// The object under which the elements of one layer stand.
class UiLayerContainer final : public UiCanvasContainer {
public:
  UiElementLayer LayerType() const { return _layerType; }
  Ref<RectTransform> ScreenRect() const { return GetRect(); }

private:
  UiElementLayer _layerType = UiElementLayer::Default;

  STORED(UiLayerContainer, UiCanvasContainer, _layerType);
};

// The root of the whole interface. It starts and ends whatever is initialisable below it.
class UiContainer final : public Component, public virtual IInitializable {
public:
  const Ref<SnappedToLocation>& GetSnappedToLocation() const { return _snappedToLocation; }
  Ref<UiLayerContainer> GetLayer(UiElementLayer layer) const;
  void SetCamera(const Ref<Camera>& uiCamera, const ScreenRationsConfig& screenRations);

  void Initialize() override;
  void Release() override;

private:
  Ref<SnappedToLocation> _snappedToLocation;
  std::map<UiElementLayer, Ref<UiLayerContainer>> _layers;
  std::vector<Ref<UiCanvasContainer>> _canvasContainers;

  STORED(UiContainer, Component, _snappedToLocation);
};

}  // namespace Tidewell
