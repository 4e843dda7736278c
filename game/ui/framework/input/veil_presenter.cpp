/*
 * Makes one veil from a template, keeps it inactive until it is shown, and passes its clicks on
 * unless they are suspended. Initialize has to come before Show and Hide, which use the object and
 * animator that it sets.
 */
#include "game/ui/framework/input/veil_presenter.h"

#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/ui/animations/ui_animation.h"
#include "game/ui/framework/input/veil.h"

namespace Tidewell {

void VeilPresenter::Initialize() {
  _veilObject = _veilTemplate->Instantiate(_parent);
  _veilObject->SetActive(false);
  _veilAnimator = _veilObject->GetComponent<IVisibilityAnimation>();

  _subscriptions += Message::Input::IgnoreCloseWindow::Subscribe(
      this, [this](const Message::Input::IgnoreCloseWindow& message) { _isClickIgnored = message.Ignore; });
  // The flag is read at each click, so a suspension takes effect without subscribing again.
  _subscriptions += _veilObject->GetComponent<Veil>()->ClickEvent.Subscribe(this, [this](const PointerEvent& event) {
    if (!_isClickIgnored) OnClick.Invoke(event);
  });
}

void VeilPresenter::Release() {
  _subscriptions.Clear();
  _veilObject = nullptr;
  _veilAnimator = nullptr;
}

void VeilPresenter::Show(int siblingIndex, float alphaMultiplier) {
  // Read before SetActive below, after which the answer would be true even for a veil that was
  // just hidden.
  const bool wasShown = _veilObject->IsActiveSelf();
  _veilAnimator->ChangeTargetAlpha(alphaMultiplier);
  _veilObject->SetActive(true);
  _veilAnimator->Show(wasShown).Forget();
  _veilObject->SetSiblingIndex(siblingIndex);
}

void VeilPresenter::Hide() {
  _veilAnimator->Hide(true).Forget();
  _veilObject->SetActive(false);
}

}  // namespace Tidewell
