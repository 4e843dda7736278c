/*
 * Ties two views to the social account. The settings button works through a model: Create passes
 * the service's connection event on to the model's own, OnShow draws the current state and then
 * follows that event, and OnHide drops both links. The people bar's panel has no model; it asks
 * for the login state once per showing and then switches on either its button or its invite slot.
 */
#include "game/social/account/facebook_connect_button.h"

#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/social/account/facebook_service.h"
#include "game/social/people/panel/user_slot.h"
#include "game/ui/framework/commands/hide_element_command.h"

namespace Tidewell {

Ref<FacebookConnectButtonModel> FacebookConnectButtonModel::Create(const Ref<IUiElementModel>& settingsPopup) {
  const auto model = New<FacebookConnectButtonModel>();
  const auto service = Session::Service::Get<IFacebookService>();
  // Held weakly, so that the click handler does not keep a closed popup alive.
  const Weak<IUiElementModel> popup = settingsPopup;
  model->OnClickConnect = [popup] {
    HideElementCommand(popup.Lock()).Execute().Forget();
    LoginFacebookCommand().Execute().Forget();
  };
  model->IsFacebookConnected = [service] { return service && service->IsUserLoggedIn(); };
  if (service) {
    const Weak<FacebookConnectButtonModel> weak(model);
    // The service outlasts the popup, so its handler holds the model weakly. The subscription is
    // shared with Release, which ends the relay.
    auto relay = std::make_shared<Subscription>(service->ConnectedStateChanged.Subscribe([weak](bool isConnected) {
      if (const auto held = weak.Lock()) held->ConnectStateChanged.Invoke(isConnected);
    }));
    model->Release = [relay] { relay->Reset(); };
  }
  return model;
}

void FacebookConnectButton::UpdateState(bool isConnected) const {
  _activeState->SetActive(isConnected);
  _inactiveState->SetActive(!isConnected);
}

void FacebookConnectButton::SetActive(bool active) const { _rootObject->SetActive(active); }

void FacebookConnectButton::OnShow() {
  _rootObject->SetActive(true);
  const bool isConnected = Model()->IsFacebookConnected && Model()->IsFacebookConnected();
  UpdateState(isConnected);
  // Clicks are wired only if the account is not connected at the moment of showing.
  if (!isConnected)
    EngineEvents() += _connectButton->OnClick.Subscribe(this, [this] {
      if (Model()->OnClickConnect) Model()->OnClickConnect();
    });
  _stateChanges = Model()->ConnectStateChanged.Subscribe(this, &FacebookConnectButton::UpdateState);
}

void FacebookConnectButton::OnHide() {
  _stateChanges.Reset();
  if (Model() && Model()->Release) Model()->Release();
}

void FacebookConnect::OnConnectClick() { LoginFacebookCommand().Execute().Forget(); }

void FacebookConnect::OnShow() {
  EngineEvents() += _connectButton->OnClick.Subscribe(&FacebookConnect::OnConnectClick);
  UserSlotExtensions::SetupInviteModel(_inviteFriend);
  // Both wait for the answer. The slot stands active in the template, so that it is shown with the panel.
  _connectButton->Owner()->SetActive(false);
  _inviteFriend->Owner()->SetActive(false);
  // The answer may come after the panel is gone, hence a static coroutine with a weak reference
  // instead of a member that uses "this".
  ShowConnection(Weak<FacebookConnect>(this)).Forget();
}

Task<> FacebookConnect::ShowConnection(Weak<FacebookConnect> panel) {
  const bool loggedIn = co_await UserLoggedInCommand().Execute();
  const auto held = panel.Lock();
  if (!held) co_return;
  held->_connectButton->Owner()->SetActive(!loggedIn);
  held->_inviteFriend->Owner()->SetActive(loggedIn);
}

REGISTER_STORED(FacebookConnectButton);
REGISTER_STORED(FacebookConnect);

}  // namespace Tidewell
