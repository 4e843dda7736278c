/*
 * Keeps a placeholder's borrowed element in step with the last state asked for. Request stores the
 * wish and starts Attach or Detach only from a settled state, and both end by requesting the
 * stored wish again. A Deactivate that comes during Activating therefore just waits, and Detach
 * starts once Attach is done.
 */
#include "game/ui/widgets/lists/virtual_ui_element.h"

#include "engine/scene/scene_object.h"
#include "game/ui/framework/service/ui_context.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

REGISTER_STORED(VirtualUiElement);

void VirtualUiElement::Request(ActiveState state) {
  _pendingState = state;
  if (!IsAlive() || !GetContext()) return;
  if (state == ActiveState::Active && _activeState == ActiveState::Inactive)
    Attach().Forget();
  else if (state == ActiveState::Inactive && _activeState == ActiveState::Active)
    Detach().Forget();
}

Task<> VirtualUiElement::Attach() {
  _activeState = ActiveState::Activating;
  _element = Model()->VirtualPool->GetPooledElement();
  _element->GetSceneObject()->SetParent(Owner(), KeepWorldPose::No);
  _element->SetModel(Model()->UiElementModel);
  co_await GetContext()->RegisterElement(_element, true, this);
  // The placeholder may have died while the registration was awaited, so its state must not be
  // touched before this check.
  if (!IsAlive()) co_return;

  _element->GetSceneObject()->SetActive(true);
  _activeState = ActiveState::Active;
  Message::Ui::Scroll::VirtualElement::Activated::Publish(_element);
  Request(_pendingState);
}

Task<> VirtualUiElement::Detach() {
  _activeState = ActiveState::Deactivating;
  Message::Ui::Scroll::VirtualElement::BeforeDeactivate::Publish(_element);
  _element->GetSceneObject()->SetActive(false);
  co_await GetContext()->UnregisterElement(_element, this, false);

  // A placeholder that a rebuild has dropped meanwhile takes the element with it.
  if (!IsAlive() || !GetContext()) co_return;
  // The exchange empties `_element`, so an inactive placeholder no longer refers to an element
  // that the pool may lend elsewhere.
  Model()->VirtualPool->ReturnPooledElement(std::exchange(_element, nullptr));
  _activeState = ActiveState::Inactive;
  Request(_pendingState);
}

}  // namespace Tidewell
