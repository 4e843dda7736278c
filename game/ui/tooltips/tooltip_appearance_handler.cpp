/*
 * Turns input and UI messages into a call to hide one presenter's tooltip. Guard chooses the flags
 * and subscribes a handler to the messages they need; each message is tested against the tooltip's
 * own model and ends in HideIf. Two remembered facts, whether the tooltip is shown and whether the
 * last press fell on it, link one message to later ones.
 */
#include "game/ui/tooltips/tooltip_appearance_handler.h"

#include "engine/scene/scene_object.h"
#include "game/core/messages/input_messages.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

Subscription TooltipAppearanceHandler::Guard(const Ref<IUiElementPresenter>& presenter,
                                             TooltipBehaviourFlags defaultFlags) {
  const auto model = As<IUiTooltipModel>(presenter->BaseModel());
  const auto handler = New<TooltipAppearanceHandler>();
  // Set before Subscribe, since every check compares against this presenter's model.
  handler->_presenter = presenter;
  handler->Subscribe(model ? model->BehaviourFlags() : defaultFlags);
  // The closure keeps the handler alive, and clearing its subscriptions ends the guarding.
  return Subscription::OnEnd([handler] { handler->_disposable.Clear(); });
}

void TooltipAppearanceHandler::Subscribe(TooltipBehaviourFlags flags) {
  using Message::Input::PointerDown;
  using namespace Message::Ui::Element;
  if (HasFlag(flags, TooltipBehaviourFlags::HideWithPopup))
    _disposable += Hid::Subscribe(
        this, [this](const Hid& hid) { HideIf(hid.Element && hid.Element->RootType() == UiElementRootType::Popup); });
  const bool hidesOnPointerDown = HasFlag(flags, TooltipBehaviourFlags::HideOnPointerDownOutside);
  // Presses are also followed for HideOnPrepared alone, because its check below reads
  // _pressedWithin.
  if (hidesOnPointerDown || HasFlag(flags, TooltipBehaviourFlags::HideOnPrepared))
    _disposable += PointerDown::Subscribe(this, [this, hidesOnPointerDown](const PointerDown& down) {
      _pressedWithin = down.PointedElement && IsWithin(*down.PointedElement);
      // A press that points at no element does not hide the tooltip here.
      HideIf(hidesOnPointerDown && down.PointedElement && !_pressedWithin);
    });
  // What a press on a part of this tooltip opens, such as the name of one of its rewards, stands beside it.
  if (HasFlag(flags, TooltipBehaviourFlags::HideOnPrepared))
    _disposable += Prepared::Subscribe(this, [this](const Prepared& other) {
      // A press on a reward inside this tooltip sets _pressedWithin, so the tooltip that it opens
      // leaves this one standing. After a press elsewhere, a newly prepared element hides it,
      // unless that is a bubble or the tooltip itself.
      HideIf(!IsOwn(other.ElementModel) && other.Element->RootType() != UiElementRootType::Bubble && !_pressedWithin);
    });
  if (HasFlag(flags, TooltipBehaviourFlags::HideOnClickOutside)) SubscribeToClicks();
}

// The click that opens a tooltip arrives before it shows, and must not close it again.
void TooltipAppearanceHandler::SubscribeToClicks() {
  using Message::Input::Click;
  using namespace Message::Ui::Element;
  _disposable += Shown::Subscribe(this, [this](const Shown& shown) { _shown |= IsOwn(shown.ElementModel); });
  // Only the tooltip's own hiding clears the flag; for another element the right side is true and
  // changes nothing.
  _disposable += Hid::Subscribe(this, [this](const Hid& hid) { _shown &= !IsOwn(hid.ElementModel); });
  _disposable += Click::Subscribe(this, [this](const Click& click) {
    const auto tapped = As<UiClickTarget>(click.ClickTarget);
    // A click on something other than a UI target hides in any case. A click on a UI target hides
    // only once the tooltip is shown and the target lies outside it: the button that opens it does
    // not close it by that same click, but a later click on that button does.
    HideIf(!tapped || (_shown && !(tapped->Element && IsWithin(*tapped->Element))));
  });
}

void TooltipAppearanceHandler::HideIf(bool shouldHide) const {
  // The presenter is held weakly, so it may be gone by the time a message comes.
  if (shouldHide && _presenter) _presenter->HideTarget();
}

bool TooltipAppearanceHandler::IsOwn(const Ref<Object>& model) const {
  return _presenter && model == _presenter->BaseModel();
}

// The tooltip itself or an element inside it, such as one of its rewards.
bool TooltipAppearanceHandler::IsWithin(const IUiElement& element) const {
  if (IsOwn(element.Model())) return true;
  // Climbs the parents, because a pressed reward has a model of its own and only an ancestor
  // carries the tooltip's.
  for (auto object = element.GetSceneObject(); object; object = object->Parent())
    if (const auto holder = object->GetComponent<IUiElement>(); holder && IsOwn(holder->Model())) return true;
  return false;
}

}  // namespace Tidewell
