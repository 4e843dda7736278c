/*
 * Decides when a popup stays visible under others, and lets a notice stand in for an open element.
 * The answer goes from DecideVisibility through ConditionsPass, which the notice overrides so that
 * it can skip its conditions. The swap runs from OnInitialize, which hides the element and
 * remembers its handler, to OnRelease, which shows it again.
 */
#include "game/ui/framework/behaviours/popup_behaviours.h"

#include <utility>

#include "game/core/collections/lists.h"
#include "game/core/session/session.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

std::optional<bool> SimplePopupBehaviour::DecideVisibility(const UIElementTreeContext& context) const {
  if (!_neverHide) return std::nullopt;
  // Empty is tested apart: CheckConditions says true for it, and `_invertedResult` would turn that
  // into a no.
  return _conditions.empty() || ConditionsPass(context);
}

bool SimplePopupBehaviour::ConditionsPass(const UIElementTreeContext& context) const {
  return CheckConditions(_conditions, context) != _invertedResult;
}

bool IsVeillessNotice(const Ref<IUiElementBehaviour>& behaviour) {
  const auto notice = As<NotificationPopupBehaviour>(behaviour);
  return notice && !notice->HasVeil();
}

bool NotificationPopupBehaviour::ConditionsPass(const UIElementTreeContext& context) const {
  return _ignoreConditions || SimplePopupBehaviour::ConditionsPass(context);
}

Task<> NotificationPopupBehaviour::OnInitialize() {
  if (!_restoreLastElement) return {};
  const auto isReplaced = [this](const Ref<IUiElementHandler>& handler) {
    // The notice leaves itself out, or one whose own class is listed could pick itself.
    return handler != ElementHandler() && Contains(_modelTypes, handler->Model()->Key());
  };
  const auto handlers = Session::Service::Get<IUiService>()->ElementsModule()->GetHandlers(isReplaced);
  if (handlers.empty()) return {};
  // When several match, only the last in the list is hidden and later brought back.
  _lastUiElementHandler = handlers.back();
  HideElementCommand(_lastUiElementHandler).Execute().Forget();
  return {};
}

void NotificationPopupBehaviour::OnRelease() {
  // The field is emptied as it is read, so a second release shows nothing again.
  if (const auto handler = std::exchange(_lastUiElementHandler, nullptr))
    ShowElementCommand(handler->Model(), true, handler->OverrideViewReference()).Execute().Forget();
}

REGISTER_STORED(SimplePopupBehaviour);
REGISTER_STORED(ConditionalShowPopupBehaviour);
REGISTER_STORED(NotificationPopupBehaviour);

}  // namespace Tidewell
