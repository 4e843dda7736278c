/*
 * Carries a wish to close from a part of a template to the command that hides the element. A
 * target notices a click, a tap or Back and calls InvokeClose, which waits a frame and raises
 * CloseEvent. CloseHandler, subscribed to the targets it holds, then drops the request, lets the
 * model step back, or hides the element. The operation made in Initialize and cancelled in Release
 * bounds all this.
 */
#include "game/ui/targets/close_targets.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/queue/ui_popups_queue.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/targets/base_ui_handler.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

void BaseCloseTarget::Release() {
  // A close that still waits for its frame is cancelled, so that a released target does not go on
  // to raise the event.
  if (_operation) _operation->Cancel();
  _operation.reset();
  _request.Reset();
}

void BaseCloseTarget::InvokeClose() {
  // Before Initialize and after Release there is no operation, and the request is ignored.
  if (_operation) _operation->Run(Bind(this, &BaseCloseTarget::Close)).Forget();
}

Task<> BaseCloseTarget::Close(CancellationToken token) {
  co_await NextFrame(token);
  CloseEvent.Invoke(Element());
}

// Closes when its button is clicked.
class ButtonCloseTarget final : public BaseCloseTarget {
  void Initialize() override {
    // Makes the operation; without it InvokeClose would ignore the clicks.
    BaseCloseTarget::Initialize();
    _request = _button->OnClick.Subscribe(this, &ButtonCloseTarget::InvokeClose);
  }

  void OnValidate() override {
    if (!_button) _button = Owner()->GetComponent<Button>();
  }

  Ref<Button> _button;

  STORED(ButtonCloseTarget, BaseCloseTarget, _button);
};

std::vector<Ref<SceneObject>> CloseButtonsIn(const Ref<SceneObject>& root) {
  std::vector<Ref<SceneObject>> buttons;
  // A root that is no longer alive gives an empty list.
  if (!Alive(root)) return buttons;
  for (const auto& target : root->GetComponentsInChildren<ButtonCloseTarget>()) buttons.push_back(target->Owner());
  return buttons;
}

// Closes on Back, whether or not its element is the top one; but not one that waits out of sight for its turn to come
// (an announcement that waits for a calm moment), which the player has never seen.
class BackClickedCloseTarget final : public BaseCloseTarget {
  void Initialize() override {
    BaseCloseTarget::Initialize();
    _request = Message::Ui::BackButton::Subscribe(this, [this] {
      if (!IsWaitingOutOfSight()) InvokeClose();
    });
  }

  bool IsWaitingOutOfSight() const {
    const auto element = Element();
    const auto ui = Session::Service::TryGet<IUiService>();
    const auto elements = ui ? ui->ElementsModule() : nullptr;
    const auto queue = elements ? elements->DefaultQueue() : nullptr;
    const auto handler = element && elements ? elements->TryGetHandler(element->BaseModel()) : nullptr;
    // A link missing on the way, such as no UI service or no handler for the model, counts as not
    // waiting, so Back still closes the element.
    return handler && queue && queue->IsWaitingOutOfSight(*handler);
  }

  STORED(BackClickedCloseTarget, BaseCloseTarget);
};

// Closes when its area is tapped.
class PointerClickCloseTarget final : public BaseCloseTarget, public IPointerPressHandler {
  void OnPointerClick(const PointerEvent&) override { InvokeClose(); }

  STORED(PointerClickCloseTarget, BaseCloseTarget);
};

// Closes the elements whose close targets ask for it. While closing is suspended, their requests are dropped.
class CloseHandler final : public BaseUiHandler<BaseCloseTarget> {
  void OnInitialize() override {
    _subscribe = Message::Input::IgnoreCloseWindow::Subscribe(
        this, [this](const Message::Input::IgnoreCloseWindow& message) { _isCloseIgnored = message.Ignore; });
  }

  void OnRelease() override { _subscribe.Reset(); }

  void AddTarget(const Ref<BaseCloseTarget>& target) override {
    BaseUiHandler::AddTarget(target);
    WhileHeld(target, target->CloseEvent.Subscribe(this, &CloseHandler::OnCloseUiElement));
  }

  void OnCloseUiElement(const Ref<IUiElement>& element) const {
    // Tested when the event arrives, a frame after the tap, so a tap made just before closing was
    // suspended is dropped too. It is not made up for later.
    if (_isCloseIgnored) return;
    const auto model = As<BaseUiElementModel>(element->Model());
    // StepsBack is asked before hiding: if it returns true, the request counts as dealt with and
    // the element stays. A model without one is hidden straight away.
    if (model && model->StepsBack && model->StepsBack()) return;
    HideElementCommand(element->Model()).Execute().Forget();
  }

  Subscription _subscribe;
  bool _isCloseIgnored = false;

  STORED(CloseHandler, BaseUiHandler);
};

REGISTER_STORED(BaseCloseTarget);
REGISTER_STORED(ButtonCloseTarget);
REGISTER_STORED(BackClickedCloseTarget);
REGISTER_STORED(PointerClickCloseTarget);
REGISTER_STORED(CloseHandler);

}  // namespace Tidewell
