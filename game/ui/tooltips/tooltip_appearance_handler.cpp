#include "game/ui/tooltips/tooltip_appearance_handler.h"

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
  handler->_presenter = presenter;
  handler->Subscribe(model ? model->BehaviourFlags() : defaultFlags);
  return Subscription::OnEnd([handler] { handler->_disposable.Clear(); });
}

void TooltipAppearanceHandler::Subscribe(TooltipBehaviourFlags flags) {
  using Message::Input::PointerDown;
  using namespace Message::Ui::Element;
  if (HasFlag(flags, TooltipBehaviourFlags::HideWithPopup))
    _disposable += Hid::Subscribe(
        this, [this](const Hid& hid) { HideIf(hid.Element && hid.Element->RootType() == UiElementRootType::Popup); });
  if (HasFlag(flags, TooltipBehaviourFlags::HideOnPointerDownOutside))
    _disposable += PointerDown::Subscribe(
        this, [this](const PointerDown& down) { HideIf(down.PointedElement && !IsOwn(down.PointedElement->Model())); });
  if (HasFlag(flags, TooltipBehaviourFlags::HideOnPrepared))
    _disposable += Prepared::Subscribe(this, [this](const Prepared& other) {
      HideIf(!IsOwn(other.ElementModel) && other.Element->RootType() != UiElementRootType::Bubble);
    });
  if (HasFlag(flags, TooltipBehaviourFlags::HideOnClickOutside)) SubscribeToClicks();
}

// The click that opens a tooltip arrives before it shows, and must not close it again.
void TooltipAppearanceHandler::SubscribeToClicks() {
  using Message::Input::Click;
  using namespace Message::Ui::Element;
  _disposable += Shown::Subscribe(this, [this](const Shown& shown) { _shown |= IsOwn(shown.ElementModel); });
  _disposable += Hid::Subscribe(this, [this](const Hid& hid) { _shown &= !IsOwn(hid.ElementModel); });
  _disposable += Click::Subscribe(this, [this](const Click& click) {
    const auto tapped = As<UiClickTarget>(click.ClickTarget);
    HideIf(!tapped || (_shown && !(tapped->Element && IsOwn(tapped->Element->Model()))));
  });
}

void TooltipAppearanceHandler::HideIf(bool shouldHide) const {
  if (shouldHide && _presenter) _presenter->HideTarget();
}

bool TooltipAppearanceHandler::IsOwn(const Ref<Object>& model) const {
  return _presenter && model == _presenter->BaseModel();
}

}  // namespace Tidewell
