#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;

struct PlayServicesConnectButtonModel final : BaseUiElementModel {
  Weak<IUiElementModel> SettingsPopup;
};

// Signs the player in to the platform's games service; the settings close meanwhile.
class PlayServicesConnectButton final : public BaseUiElement<PlayServicesConnectButtonModel> {
public:
  void UpdateState(bool isConnected) const;
  void SetActive(bool active) const;

private:
  Task<> OnCreateElement() override;
  void OnClick() const;

  Ref<SceneObject> _rootObject;
  Ref<SceneObject> _activeState;
  Ref<SceneObject> _inactiveState;
  Ref<Button> _connectButton;

  STORED(PlayServicesConnectButton, BaseUiElement, _rootObject, _activeState, _inactiveState, _connectButton);
};

}  // namespace Tidewell
