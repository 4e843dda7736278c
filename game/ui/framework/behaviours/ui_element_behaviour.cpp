/*
 * Wraps the hooks of concrete behaviours in the steps they share.
 */
#include "game/ui/framework/behaviours/ui_element_behaviour.h"

#include "game/ui/framework/queue/delayed_visibility_handler.h"
#include "game/ui/framework/service/ui_element_handler.h"

namespace Tidewell {

std::optional<bool> BaseUiElementBehaviour::TryGetVisibility(const UIElementTreeContext& context) const {
  const auto& checker = context.VisibilityChecker;
  // Only a clear yes from the checker hides the element; otherwise DecideVisibility is asked.
  if (checker && checker->TryGetVisibility(context.Element->Behaviour()) == true) return false;
  return DecideVisibility(context);
}

Task<> BaseUiElementBehaviour::Initialize(const Ref<IUiElementHandler>& handler) {
  _elementHandler = handler;
  return OnInitialize();
}

void BaseUiElementBehaviour::Release() {
  // The hook runs first, while ElementHandler() can still reach the handler.
  OnRelease();
  _elementHandler = nullptr;
}

REGISTER_STORED(BaseUiElementBehaviour);

}  // namespace Tidewell
