/*
 * Shows or hides a target, or switches its grey effect, by the outcome of its conditions.
 * VisibilityHandler checks once when the target is added and again at each UpdateEvent.
 */
#include "game/ui/widgets/conditions/visibility_target.h"

#include "engine/canvas/canvas_group.h"
#include "engine/scene/scene_object.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/widgets/images/grayscale_effect.h"

namespace Tidewell {

REGISTER_STORED(VisibilityTarget);
REGISTER_STORED(VisibilityHandler);

void VisibilityTarget::SetVisibility(bool visibility) const {
  // With a canvas group the object stays active at alpha 0, so raycasts must go off too, or the
  // unseen part would still catch taps.
  if (_canvasGroup) {
    _canvasGroup->SetAlpha(visibility ? 1 : 0);
    _canvasGroup->SetBlocksRaycasts(visibility);
  } else if (const auto element = Element()) {
    element->GetSceneObject()->SetActive(visibility);
  }
}

void VisibilityTarget::OnValidate() {
  if (!_canvasGroup) _canvasGroup = Owner()->GetComponent<CanvasGroup>();
}

void VisibilityHandler::AddTarget(const Ref<VisibilityTarget>& target) {
  BaseUiHandler::AddTarget(target);
  WhileHeld(target, target->UpdateEvent.Subscribe([target] { return OnUpdate(target); }));
  OnUpdate(target).Forget();
}

Task<> VisibilityHandler::OnUpdate(Ref<VisibilityTarget> target) {
  const bool holds = co_await target->CheckConditions();
  if (!Alive(target)) co_return;
  // In grey mode visibility is left alone, and conditions that hold turn the effect on, the
  // reverse of InteractableHandler.
  if (!target->ShowGrayScale())
    target->SetVisibility(holds);
  else if (const auto& effect = target->GetGrayscaleEffect(); Alive(effect))
    holds ? effect->Show() : effect->Hide();
}

}  // namespace Tidewell
