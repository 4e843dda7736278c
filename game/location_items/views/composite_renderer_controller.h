#pragma once

#include "engine/scene/component.h"
#include "game/core/scene/renderer_controller.h"

namespace Tidewell {

// Holds on to what it has found in its tree, until it is told to look again.
class IContainerWithCache : public virtual Object {
public:
  virtual void RefreshCache() = 0;
};

// One switch for all renderers on and below its object: hiding, fading, tinting and sorting layers. A controller
// further down keeps its own subtree, and is driven through its interface. Hiding holds the renderers off and leaves
// their own flags alone, so a part that the view has switched off stays off when the whole shows again.
class CompositeRendererController final : public Component, public IRendererController, public IContainerWithCache {
public:
  Event<Ref<IRendererController>, bool>& VisibleChangedEvent() override { return _visibleChangedEvent; }

  Color OverlayColor() const override { return _overlayColor; }
  void SetOverlayColor(Color color) override;
  bool Visible() const override { return _visible; }
  void SetVisible(bool isVisible) override;
  float VisibleAlpha() const override { return _visibleAlpha; }
  void SetVisibleAlpha(float alpha) override;

  const std::vector<Ref<Renderer>>& Renderers() const override { return _renderers; }
  void ReplaceSortingLayers(SortingLayer source, SortingLayer target) override;
  void RefreshCache() override;

private:
  void OnAwake() override;
  void Scan(const SceneObject& object);
  void ApplyAlpha();

  Event<Ref<IRendererController>, bool> _visibleChangedEvent;
  std::vector<Ref<IRendererController>> _rendererControllers;
  std::vector<Ref<Renderer>> _renderers;
  bool _visible = true;
  float _visibleAlpha = 1;
  Color _overlayColor{0, 0, 0, 0};

  STORED(CompositeRendererController, Component, _visible, _visibleAlpha, _overlayColor);
};

// The overlay colour of the one renderer on its object.
class RendererController final : public Component {
public:
  Color OverlayColor() const;
  void SetOverlayColor(Color color);

  STORED(RendererController, Component);
};

}  // namespace Tidewell
