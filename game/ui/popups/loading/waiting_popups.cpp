/*
 * Ties four popups to their models. Three add no behaviour of their own, while InvisiblePopup
 * passes a click on and then hides.
 */
#include "game/ui/popups/loading/waiting_popups.h"

#include "engine/canvas/controls/button.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class LoadingPopup final : public BaseUiElement<LoadingPopupModel> {
  STORED(LoadingPopup, BaseUiElement);
};

class EmptyPopup final : public BaseUiElement<EmptyPopupModel> {
  STORED(EmptyPopup, BaseUiElement);
};

class LockScreen final : public BaseUiElement<LockScreenModel> {
  STORED(LockScreen, BaseUiElement);
};

class InvisiblePopup final : public BaseUiElement<InvisiblePopupModel> {
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    // Subscribes only after the base has finished creating the element, so no click is handled
    // before that.
    EngineEvents() += _button->OnClick.Subscribe(this, &InvisiblePopup::OnClick);
  }

  void OnClick() {
    // The callback is optional. The popup hides with or without it, and only once it has returned.
    if (Model()->OnClicked) Model()->OnClicked();
    Hide();
  }

  Ref<Button> _button;

  STORED(InvisiblePopup, BaseUiElement, _button);
};

REGISTER_STORED(LoadingPopup);
REGISTER_STORED(EmptyPopup);
REGISTER_STORED(LockScreen);
REGISTER_STORED(InvisiblePopup);

}  // namespace Tidewell
