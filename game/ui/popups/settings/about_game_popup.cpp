/*
 * Opens the terms of use or the privacy policy when its button is clicked. OnShow adds both
 * subscriptions to the element's EngineEvents. The handlers capture nothing of the popup and do
 * not wait for the command they start, so an opening link does not depend on the popup staying up.
 */
#include "game/ui/popups/settings/about_game_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/device/platform.h"
#include "game/core/global/global_constants.h"
#include "game/services/native/open_link_command.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class AboutGamePopup final : public BaseUiElement<AboutGamePopupModel> {
  void OnShow() override {
    EngineEvents() +=
        _termsOfUseButton->OnClick.Subscribe([] { OpenLinkCommand{Global::Links::TermsOfService}.Execute().Forget(); });
    EngineEvents() += _privacyPoliceButton->OnClick.Subscribe(
        [] { OpenLinkCommand{Global::Links::PrivacyPolicyUrl}.Execute().Forget(); });
  }

  Ref<Button> _termsOfUseButton;
  Ref<Button> _privacyPoliceButton;

  STORED(AboutGamePopup, BaseUiElement, _termsOfUseButton, _privacyPoliceButton);
};

REGISTER_STORED(AboutGamePopup);

}  // namespace Tidewell
