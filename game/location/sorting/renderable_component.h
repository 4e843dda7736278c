#pragma once

#include <functional>

#include "base/math/rect.h"
#include "engine/scene/component.h"

namespace Tidewell {

class IRendererController;
class RenderableComponent;

enum class CullingType { Renderer = 1, SkeletoneAnimation = 2, Collider = 4 };
ENUM_NAMES(CullingType, Renderer, SkeletoneAnimation, Collider);
ENUM_FLAGS(CullingType);

// Takes over a renderable's coming and going from the controller.
class IEnableStateHandler : public virtual Object {
public:
  virtual void OnEnableRenderable(const Ref<RenderableComponent>& component) = 0;
  virtual void OnDisableRenderable(const Ref<RenderableComponent>& component) = 0;
};

// Makes a map object stop drawing, animating and taking taps while it is out of the camera's view.
class RenderableComponent : public Component {
public:
  // X and Y are where the rectangle's centre lies from the object.
  const Rect& SizeRect() const { return _sizeRect; }
  void SetSizeRect(const Rect& rect) { _sizeRect = rect; }

  // Where the rectangle is now. A static object's WorldSizeRect stays where this last found it.
  const Rect& GetWorldRect();
  const Rect& WorldSizeRect() { return _isDynamic ? GetWorldRect() : _cachedWorldRect; }

  bool IsDynamic() const { return _isDynamic; }
  bool IsInView() const { return _visible; }
  virtual bool IsVisible() const { return IsEnabled() && IsShown(); }
  void SetVisible(bool isVisible);

  void SetEnableStateHandler(const Ref<IEnableStateHandler>& handler) { _enableStateHandler = handler; }

  // A further condition of being visible.
  std::function<bool()> VisibilityAdapter;

protected:
  void OnAwake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool IsShown() const;

private:
  void CollectParts(const SceneObject& object);

  bool _isDynamic = false;
  Rect _sizeRect{0, 0, 2, 2};
  CullingType _cullingMask = ~CullingType{};

  std::vector<Weak<IRendererController>> _rendererControllers;
  std::vector<Ref<Component>> _animationsAndColliders;
  Weak<IEnableStateHandler> _enableStateHandler;
  Rect _cachedWorldRect;
  bool _visible = true;

  STORED(RenderableComponent, Component, _isDynamic, _sizeRect, _cullingMask);
};

}  // namespace Tidewell
