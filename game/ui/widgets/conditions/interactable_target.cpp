/*
 * Blocks and greys a target while its conditions fail, and runs its inactive action if it is
 * tapped in that state. AddTarget makes a first check and ties later ones to UpdateEvent. OnUpdate
 * leaves its answer in IsInteractable, which OnTargetClick reads, so a tap goes by the last
 * finished check and starts none.
 */
#include "game/ui/widgets/conditions/interactable_target.h"

#include "engine/canvas/canvas_group.h"
#include "game/core/scene/scene_objects.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/narrative/nodes/base_action.h"
#include "game/ui/widgets/images/grayscale_effect.h"

namespace Tidewell {

REGISTER_STORED(InteractableTarget);
REGISTER_STORED(InteractableHandler);

void InteractableTarget::Initialize() {
  ConditionTarget::Initialize();
  if (Alive(_pointerClickable))
    _clicks = _pointerClickable->PointerClickEvent.Subscribe(this, [this] { TargetClickEvent.Invoke(); });
}

void InteractableTarget::Release() {
  ConditionTarget::Release();
  _clicks.Reset();
}

void InteractableHandler::AddTarget(const Ref<InteractableTarget>& target) {
  BaseUiHandler::AddTarget(target);
  WhileHeld(target, target->UpdateEvent.Subscribe([target] { return OnUpdate(target); }));
  WhileHeld(target, target->TargetClickEvent.Subscribe([target] { OnTargetClick(*target); }));
  OnUpdate(target).Forget();
}

Task<> InteractableHandler::OnUpdate(Ref<InteractableTarget> target) {
  target->IsInteractable = co_await target->CheckConditions();
  // The target can be destroyed while the conditions are awaited, so its object is not touched
  // before this test.
  if (!Alive(target)) co_return;
  GetOrAddComponent<CanvasGroup>(target->Owner())->SetInteractable(target->IsInteractable);
  // Inactive children are included, or a part switched on later would come up in the wrong
  // colours.
  for (const auto& effect : target->Owner()->GetComponentsInChildren<GrayscaleEffect>(Inactive::Include))
    target->IsInteractable ? effect->Hide() : effect->Show();
}

void InteractableHandler::OnTargetClick(const InteractableTarget& target) {
  if (target.IsInteractable || !target.InactiveAction()) return;
  target.InactiveAction()->Initialize();
  target.InactiveAction()->Run();
}

}  // namespace Tidewell
