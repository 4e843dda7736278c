/*
 * Keeps a map object's world rectangle and switches its parts with its visibility. The parts are
 * gathered once on awake, so a switch just walks two lists. Enabling and disabling report to the
 * handler, if one is set, or to the default controller, which decides when the object is in view.
 */
#include "game/location/sorting/renderable_component.h"

#include <utility>

#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/scene/renderer_controller.h"
#include "game/location/sorting/renderable_components_controller.h"

namespace Tidewell {

REGISTER_STORED(RenderableComponent);

const Rect& RenderableComponent::GetWorldRect() {
  // An object at (10, 5) with the size rectangle {1, 2, 4, 4} gets one centred on (11, 7). The
  // cache is refreshed as well, which is how a static object's stored place changes.
  return _cachedWorldRect = Rect::Around(Owner()->Position().XY() + _sizeRect.Min(), _sizeRect.Size());
}

void RenderableComponent::SetVisible(bool isVisible) {
  // Only a change goes further. The flag starts out true, so a first call with true does nothing.
  if (std::exchange(_visible, isVisible) == isVisible) return;
  for (const auto& controller : _rendererControllers)
    if (Alive(controller)) controller->SetVisible(isVisible);
  // Held off, not disabled: an animation or a collider that the view has switched off stays so in sight again.
  for (const auto& part : _animationsAndColliders) part->SetHeldOff(!isVisible);
}

void RenderableComponent::OnAwake() {
  CollectParts(*Owner());
  GetWorldRect();
}

void RenderableComponent::OnEnable() {
  if (_enableStateHandler) return _enableStateHandler->OnEnableRenderable(this);
  RenderableComponentsController::Default()->Register(this);
}

void RenderableComponent::OnDisable() {
  // Unlike enabling, this goes on to the controller even with a handler; for a component that is
  // not registered, Unregister changes nothing.
  if (_enableStateHandler) _enableStateHandler->OnDisableRenderable(this);
  RenderableComponentsController::Default()->Unregister(this);
}

bool RenderableComponent::IsShown() const {
  // An empty adapter sets no condition.
  return _visible && Owner()->IsActiveSelf() && (!VisibilityAdapter || VisibilityAdapter());
}

// A child with a renderer controller of its own is that controller's business.
void RenderableComponent::CollectParts(const SceneObject& object) {
  const auto controller = object.GetComponent<IRendererController>();
  // The return also leaves out everything below that child. The owner's own controller is let
  // through.
  if (controller && &object != Owner().Get()) return;
  if (controller && HasFlag(_cullingMask, CullingType::Renderer)) _rendererControllers.emplace_back(controller);
  if (const auto animation = object.GetComponent<SkeletonAnimation>();
      animation && HasFlag(_cullingMask, CullingType::SkeletoneAnimation))
    _animationsAndColliders.emplace_back(animation);
  if (const auto collider = object.GetComponent<Collider2D>(); collider && HasFlag(_cullingMask, CullingType::Collider))
    _animationsAndColliders.emplace_back(collider);
  for (const auto& child : object.Children()) CollectParts(*child);
}

}  // namespace Tidewell
