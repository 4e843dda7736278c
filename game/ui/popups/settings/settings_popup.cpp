#include "game/ui/popups/settings/settings_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/settings/settings_tab.h"

namespace Tidewell {

Task<> ShowSettingsPopupCommand::Execute() const {
  const auto model = New<SettingsPopupModel>();
  model->StartTab = Tab;
  model->SettingsTabModel = SettingsTabModel::Create();
  return ShowElementCommand(model, true).Execute();
}

// The frame of the options window; it holds the content of one tab at a time.
class SettingsPopup final : public BaseUiElement<SettingsPopupModel> {
  void OnShow() override { UpdatePopupContent(_settingsTabTemplate, Model()->SettingsTabModel, true); }

  void UpdatePopupContent(const Ref<UiElementCore>& content, const Ref<IUiElementModel>& model, bool selected) {
    if (_popupContent) UnregisterElement(std::exchange(_popupContent, nullptr));
    if (!selected) return;
    _popupContent = Instantiate(content, _popupContentParent);
    _popupContent->SetModel(model);
    RegisterElement(_popupContent, _popupContentParent);
  }

  Ref<IUiElement> _popupContent;
  Ref<UiElementCore> _settingsTabTemplate;
  Ref<SceneObject> _popupContentParent;

  STORED(SettingsPopup, BaseUiElement, _settingsTabTemplate, _popupContentParent);
};

// The main screen's button that opens it.
class SettingsUiElement final : public BaseUiElement<BaseUiElementModel> {
  void OnShow() override {
    EngineEvents() += _settingsButton->OnClick.Subscribe([] { return ShowSettingsPopupCommand().Execute(); });
  }

  Ref<Button> _settingsButton;

  STORED(SettingsUiElement, BaseUiElement, _settingsButton);
};

// The root of a screen.
class FullScreenUiElement final : public BaseUiElement<BaseUiElementModel> {
  STORED(FullScreenUiElement, BaseUiElement);
};

REGISTER_STORED(SettingsPopup);
REGISTER_STORED(SettingsUiElement);
REGISTER_STORED(FullScreenUiElement);

}  // namespace Tidewell
