/*
 * Asks the player for a line of text and reports the outcome through the model when the popup
 * hides. OnHide is the one place that reports: it sends the text if the OK button was pressed, and
 * a cancel however else the popup was closed.
 */
#include "game/ui/popups/alerts/enter_message_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/input_field.h"
#include "engine/scene/scene_object.h"
#include "game/core/text/strings.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

EnterMessagePopupModel::EnterMessagePopupModel(std::string defaultText, TextCallback onOk, Action onCancel) {
  UpdateParameters(std::move(defaultText), std::move(onOk), std::move(onCancel));
}

void EnterMessagePopupModel::UpdateParameters(std::string defaultText, TextCallback onOk, Action onCancel) {
  _defaultText = std::move(defaultText);
  _onOk = std::move(onOk);
  _onCancel = std::move(onCancel);
}

void EnterMessagePopupModel::OnOkInvoke(const std::string& text) const {
  if (const auto result = ResultSource) result->Complete(text);
  // Runs a local copy, so a callback that calls UpdateParameters does not replace the very
  // function that is running.
  if (const TextCallback onOk = _onOk) onOk(text);
}

void EnterMessagePopupModel::OnCancelInvoke() const {
  if (const auto result = ResultSource) result->Cancel();
  if (const Action onCancel = _onCancel) onCancel();
}

class EnterMessagePopup final : public BaseUiElement<EnterMessagePopupModel> {
  void OnShow() override {
    if (!Model()->DefaultText().empty()) _textField->SetText(Model()->DefaultText());
    EngineEvents() += _okButton->OnClick.Subscribe(this, &EnterMessagePopup::OnOkClick);
    EngineEvents() += _canselButton->OnClick.Subscribe(this, &EnterMessagePopup::Hide);
    EngineEvents() += _textField->OnValueChanged.Subscribe(this, &EnterMessagePopup::OnUpdate);
    // Called once here so the buttons match the starting text before the first edit.
    SetupButtons();
  }

  void OnHide() override { _ok ? Model()->OnOkInvoke(_textField->Text()) : Model()->OnCancelInvoke(); }

  // Exactly one of the two objects is active, depending on whether the field is empty.
  void SetupButtons() const {
    _activeButton->SetActive(!_textField->Text().empty());
    _inactiveButton->SetActive(_textField->Text().empty());
  }

  void OnUpdate(const std::string& newValue) const {
    // The cleaned text goes back into the field before the buttons are set, so input that cleans
    // down to nothing counts as empty.
    _textField->SetText(RemoveEmoji(RemoveExtraSpaces(newValue)));
    SetupButtons();
  }

  void OnOkClick() {
    // Set before Hide, because OnHide reads it to tell OK from cancel.
    _ok = true;
    Hide();
  }

  Ref<Button> _okButton;
  Ref<Button> _canselButton;
  Ref<InputField> _textField;
  Ref<SceneObject> _activeButton;
  Ref<SceneObject> _inactiveButton;
  bool _ok = false;

  STORED(EnterMessagePopup, BaseUiElement, _okButton, _canselButton, _textField, _activeButton, _inactiveButton);
};

REGISTER_STORED(EnterMessagePopup);

}  // namespace Tidewell
