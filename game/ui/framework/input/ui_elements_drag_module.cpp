/*
 * Hides an item's bubbles when its drag begins and shows them again when it ends. The handlers
 * found at the start are kept, because the end message is used only as a signal and the list alone
 * says what to restore. Drags flagged FakeLocationItem are ignored at both ends.
 */
#include "game/ui/framework/input/ui_elements_drag_module.h"

#include <utility>

#include "game/core/collections/lists.h"
#include "game/core/messages/input_messages.h"
#include "game/location_items/pivots/pivot.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_elements_module.h"

namespace Tidewell {

Task<> UiElementsDragModule::Initialize() {
  // Running Initialize again replaces the subscriptions instead of doubling them.
  _subscriptions.Clear();
  _subscriptions += Message::Input::Drag::Begin::Subscribe(this, [this](const Message::Input::Drag::Begin& drag) {
    if (!drag.FakeLocationItem) HideBubblesOf(drag.SceneObject);
  });
  _subscriptions += Message::Input::Drag::End::Subscribe(this, [this](const Message::Input::Drag::End& drag) {
    if (!drag.FakeLocationItem) RestoreBubbles();
  });
  return {};
}

void UiElementsDragModule::Release() {
  _subscriptions.Clear();
  _hiddenElements.clear();
  _elementsModule = nullptr;
}

void UiElementsDragModule::HideBubblesOf(const Ref<SceneObject>& item) {
  const auto isItsBubble = [&](const Ref<IUiElementHandler>& handler) {
    if (handler->RootType() != UiElementRootType::Bubble || !Alive(handler->View())) return false;
    // A bubble belongs to the item when its pivot's root object is the dragged one; a bubble
    // without a live pivot never matches.
    const auto pivot = handler->Model()->Pivot();
    return Alive(pivot) && pivot->RootGameObject() == item;
  };
  AddRange(_hiddenElements, _elementsModule->GetHandlers(isItsBubble));
  HideElements(_hiddenElements).Forget();
}

void UiElementsDragModule::RestoreBubbles() {
  // The list is emptied before the first command runs, so a second drag end shows nothing again.
  for (const auto& handler : std::exchange(_hiddenElements, {}))
    ShowElementCommand(handler->Parameters()).Execute().Forget();
}

}  // namespace Tidewell
