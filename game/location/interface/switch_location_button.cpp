#include "engine/canvas/controls/button.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

// The Home button of an island's screen.
class SwitchLocationButton final : public SimpleUiElement {
  Task<> OnCreateElement() override {
    if (_button) EngineEvents() += _button->OnClick.Subscribe(this, &SwitchLocationButton::OnClick);
    return SimpleUiElement::OnCreateElement();
  }

  // Once only: the button stays off until the screen is built again at home.
  void OnClick() {
    if (_button) _button->SetInteractable(false);
    LoadTownCommand{}.Execute().Forget();
  }

  Ref<Button> _button;

  STORED(SwitchLocationButton, SimpleUiElement, _button);
};

REGISTER_STORED(SwitchLocationButton);

}  // namespace Tidewell
