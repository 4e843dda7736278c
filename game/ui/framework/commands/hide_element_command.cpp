/*
 * Closes elements of the interface by model, by alias, from the top or all together. The alias,
 * top and group variants first work out which elements are meant and then go through
 * HideElementCommand, which hands the model to the UI service. Where the service or a matching
 * element is not found, they finish without closing anything.
 */
#include "game/ui/framework/commands/hide_element_command.h"

#include "base/text/text.h"
#include "engine/loop/waits.h"
#include "game/core/session/session.h"
#include "game/ui/framework/behaviours/popup_behaviour.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

Ref<IUiElementsModule> ElementsOf(const Ref<IUiService>& ui) { return ui ? ui->ElementsModule() : nullptr; }

}  // namespace

HideElementCommand::HideElementCommand(const Ref<IUiElementHandler>& handler) : _model(handler->Model()) {}

Task<> HideElementCommand::Execute() const {
  const auto ui = Session::Service::Get<IUiService>();
  return ui ? ui->HideElement(_model) : Task<>();
}

HideElementSafeCommand::HideElementSafeCommand(const Ref<IUiElementHandler>& handler) : _model(handler->Model()) {}

Task<> HideElementSafeCommand::Execute() const {
  const auto ui = Session::Service::TryGet<IUiService>();
  return ui ? ui->HideElement(_model) : Task<>();
}

Ref<IUiElementModel> HideElementByAliasCommand::TryGetElementModel(const std::string& elementAlias) {
  const auto elements = ElementsOf(Session::Service::Get<IUiService>());
  // A blank alias finds nothing, so it cannot match an element whose own alias is empty.
  if (!elements || IsBlank(elementAlias)) return nullptr;
  const auto handler = elements->TryGetHandler(
      [&](const Ref<IUiElementHandler>& shown) { return shown->Model()->Alias == elementAlias; });
  return handler ? handler->Model() : nullptr;
}

Task<> HideElementByAliasCommand::Execute() const {
  const auto model = TryGetElementModel(_elementAlias);
  return model ? HideElementCommand(model).Execute() : Task<>();
}

// The command is taken by value, so the coroutine has its own copy across the waits, even when the
// caller's was a temporary.
Task<> HideLastPopupCommand::Execute(this HideLastPopupCommand) {
  const auto elements = ElementsOf(Session::Service::Get<IUiService>());
  const auto handler = elements ? elements->ActiveElement() : nullptr;
  if (!handler) co_return;
  co_await handler->Await();
  const auto popup = As<IPopupBehaviour>(handler->Behaviour());
  // Only a popup whose veil is not closable stops here; an element with another kind of behaviour
  // has no such setting and goes on.
  if (popup && !popup->VeilIsClosable()) co_return;
  // Before the hide, whose end the popup's Hid message reports, so that its listeners know who closed it.
  Message::Ui::Element::BeginLastPopupTriggerCrutch::Publish(handler);
  // A false answer ends the command here, before the element's own hide is asked for.
  if (!co_await elements->HideActiveElement()) co_return;
  co_await HideElementCommand(handler).Execute();
}

Task<> HideAllPopupsCommand::Execute() const {
  const auto elements = ElementsOf(Session::Service::TryGet<IUiService>());
  if (!elements || !elements->DefaultQueue()) return {};
  // This is a local list, so dropping the entries that are not popups leaves the queue as it was.
  auto popups = elements->DefaultQueue()->ActivatedElements();
  std::erase_if(popups, [](const auto& handler) { return handler->RootType() != UiElementRootType::Popup; });
  return HideElements(popups);
}

Task<> HideElements(const std::vector<Ref<IUiElementHandler>>& handlers) {
  std::vector<Task<>> hides;
  // Execute is called for each handler before any hide is awaited, so one does not wait for
  // another's end.
  for (const auto& handler : handlers) hides.push_back(HideElementCommand(handler).Execute());
  return WhenAll(std::move(hides));
}

Task<> WaitHide(const Ref<IUiElementHandler>& handler) {
  // The lambda holds its own Ref, since the wait can outlast the caller's.
  return WaitUntil([handler] { return !handler->IsValidState(); });
}

}  // namespace Tidewell
