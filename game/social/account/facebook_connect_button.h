#pragma once

#include <functional>

#include "base/events/event.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class UserSlot;

// The settings' connect button, made for each opening of the popup.
struct FacebookConnectButtonModel final : BaseUiElementModel {
  // Hides the settings popup, and starts a login.
  static Ref<FacebookConnectButtonModel> Create(const Ref<IUiElementModel>& settingsPopup);

  Event<bool> ConnectStateChanged;  // Relays the service's own, until Release.
  Action OnClickConnect;
  std::function<bool()> IsFacebookConnected;
  Action Release;
};

// Shows whether the account is connected, and connects it while it is not.
class FacebookConnectButton final : public BaseUiElement<FacebookConnectButtonModel> {
public:
  void UpdateState(bool isConnected) const;
  void SetActive(bool active) const;

private:
  void OnShow() override;
  void OnHide() override;

  Ref<SceneObject> _rootObject;
  Ref<SceneObject> _activeState;
  Ref<SceneObject> _inactiveState;
  Ref<Button> _connectButton;
  Subscription _stateChanges;

  STORED(FacebookConnectButton, BaseUiElement, _rootObject, _activeState, _inactiveState, _connectButton);
};

// The people bar's corner for the social account: a connect button while logged out, an invite slot once logged in.
// It follows the login only when it is shown again.
class FacebookConnect final : public SimpleUiElement {
public:
  static void OnConnectClick();

private:
  void OnShow() override;
  static Task<> ShowConnection(Weak<FacebookConnect> panel);

  Ref<Button> _connectButton;
  Ref<UserSlot> _inviteFriend;

  STORED(FacebookConnect, SimpleUiElement, _connectButton, _inviteFriend);
};

}  // namespace Tidewell
