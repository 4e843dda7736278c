/*
 * Sets a map button's icon and label from its stored states, and passes map taps on to OnClick
 * until the component is disabled.
 */
#include "game/ui/widgets/buttons/non_gui_button.h"

#include <algorithm>

#include "engine/render/sprite.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/world_text.h"
#include "game/services/localization/localization_utility.h"

namespace Tidewell {

REGISTER_STORED(NonGuiButton);

void NonGuiButton::Show(bool isEnabled) const {
  const StateType type = isEnabled ? StateType::Enabled : StateType::Disabled;
  const auto state = std::ranges::find(_stateDescriptions, type, &StateDescription::Type);
  // A state with no description leaves the present look as it is.
  if (state == _stateDescriptions.end()) return;
  _icon->SetSprite(state->Icon);
  if (_label) _label->SetText(LocalizationUtility::Localize(state->LocalizationKey, _labelTags));
}

void NonGuiButton::ShowLabel(const TextKey& key) const {
  if (_label) _label->SetText(LocalizationUtility::Localize(key, _labelTags));
}

void NonGuiButton::Hide() const {
  // Switches off the drawing only; Show sets sprite and text but doesn't enable them again.
  _icon->SetEnabled(false);
  if (_label) _label->SetEnabled(false);
}

void NonGuiButton::OnMapClick(bool) {
  if (!_isDeaf) OnClick.Invoke();
}

void NonGuiButton::OnDisable() {
  // Nothing resets this flag, so enabling the component again doesn't bring the taps back.
  _isDeaf = true;
  OnClick.Clear();
}

}  // namespace Tidewell
