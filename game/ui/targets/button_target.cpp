/*
 * Keeps a button's look apart from its real state: _interactable drives the look, whereas
 * IsInteractable() asks the button itself, so the two can differ after a call with visibleOnly.
 */
#include "game/ui/targets/button_target.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

Event<>& ButtonTarget::OnClick() const { return _button->OnClick; }

bool ButtonTarget::IsInteractable() const { return _button->IsInteractable(); }

void ButtonTarget::SetInteractable(bool enable, bool visibleOnly) {
  _interactable = enable;
  if (!visibleOnly) _button->SetInteractable(enable);
  RefreshLook();
}

void ButtonTarget::SetActive(bool active) { Owner()->SetActive(active); }

void ButtonTarget::SetLocalizationKey(std::string key) {
  if (_buttonText) _buttonText->SetLocalizationKey(std::move(key));
}

void ButtonTarget::Initialize() {
  // Takes over the button's state without repainting; the look first changes with SetInteractable.
  if (_button) _interactable = _button->IsInteractable();
}

void ButtonTarget::OnValidate() {
  if (!_button) _button = Owner()->GetComponent<Button>();
}

void ButtonTarget::RefreshLook() {
  const GraphicMaterial& material = _interactable ? _normalMaterial : _disabledMaterial;
  if (_buttonText) _buttonText->SetMaterial(material);
  // Images follow the grey flag alone; the tint goes no further than the text.
  for (const auto& image : _buttonImages) image->SetGrey(material.IsGrey);
}

REGISTER_STORED(ButtonTarget);

}  // namespace Tidewell
