#include "game/ui/widgets/buttons/non_gui_button.h"

#include <algorithm>

#include "engine/render/sprite.h"
#include "engine/world/sprite_renderer.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

REGISTER_STORED(NonGuiButton);

void NonGuiButton::Show(bool isEnabled) const {
  const StateType type = isEnabled ? StateType::Enabled : StateType::Disabled;
  const auto state = std::ranges::find(_stateDescriptions, type, &StateDescription::Type);
  if (state == _stateDescriptions.end()) return _label->RefreshLocalization();
  _icon->SetSprite(state->Icon);
  _label->SetText(LocalizationUtility::Localize(state->LocalizationKey));
}

void NonGuiButton::Hide() const {
  _icon->SetEnabled(false);
  _label->SetEnabled(false);
}

void NonGuiButton::OnMapClick(bool) {
  if (!_isDeaf) OnClick.Invoke();
}

void NonGuiButton::OnDisable() {
  _isDeaf = true;
  OnClick.Clear();
}

}  // namespace Tidewell
