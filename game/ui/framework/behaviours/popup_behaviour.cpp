#include "game/ui/framework/behaviours/popup_behaviour.h"

#include "game/ui/framework/service/ui_element_handler.h"

namespace Tidewell {

void IPopupBehaviour::Apply(const PopupBehaviourModel& model) {
  _isInteractable = model.IsInteractable;
  _notInteractableClickBehaviour = model.NotInteractableClickBehaviour;
  _hasVeil = model.HasVeil;
  _raycastIsBlocked = model.RaycastIsBlocked;
}

// A popup that the veil cannot close takes no input until the queue makes it the active one.
void BasePopupBehaviour::OnCreate() {
  if (const auto handler = ElementHandler()) handler->SetRaycastIsBlocked(!_veilIsClosable);
}

REGISTER_STORED(BasePopupBehaviour);

}  // namespace Tidewell
