/*
 * Shows whether the player is signed in to the platform's games service, and starts the sign-in on
 * a click. The views are set once, as the element is created, and afterwards change only through
 * UpdateState.
 */
#include "game/ui/popups/settings/play_services_connect_button.h"

#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/services/game_services/game_service_providers.h"
#include "game/ui/framework/commands/hide_element_command.h"

namespace Tidewell {

namespace {

bool IsSignedInToPlayServices() { return Session::Provider::Get<IGooglePlayServiceProvider>()->IsUserLoggedIn(); }

}  // namespace

void PlayServicesConnectButton::UpdateState(bool isConnected) const {
  _activeState->SetActive(isConnected);
  _inactiveState->SetActive(!isConnected);
}

void PlayServicesConnectButton::SetActive(bool active) const { _rootObject->SetActive(active); }

Task<> PlayServicesConnectButton::OnCreateElement() {
  UpdateState(IsSignedInToPlayServices());
  EngineEvents() += _connectButton->OnClick.Subscribe(this, &PlayServicesConnectButton::OnClick);
  return BaseUiElement::OnCreateElement();
}

void PlayServicesConnectButton::OnClick() const {
  // Asked again at the click, since the player may have signed in after the views were set.
  if (IsSignedInToPlayServices()) return;
  LogInPlayServicesCommand().Execute().Forget();
  // Neither command is awaited, so the settings start to close while the sign-in is still under
  // way. The model refers to them weakly and does not keep them alive.
  HideElementCommand(Model()->SettingsPopup.Lock()).Execute().Forget();
}

REGISTER_STORED(PlayServicesConnectButton);

}  // namespace Tidewell
