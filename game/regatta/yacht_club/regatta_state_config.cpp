/*
 * Runs the yacht club's view through a location state: OnPrepare creates the view and its kiosk,
 * OnEnter sets them up and connects the taps, and OnExit disconnects them and releases the view.
 */
#include "game/regatta/yacht_club/regatta_state_config.h"

#include "game/core/session/session.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/regatta_messages.h"
#include "game/regatta/ui/regatta_commands.h"

namespace Tidewell {

Ref<IState> RegattaStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<RegattaState>(model, item);
}

Task<> RegattaState::OnPrepare() {
  _view = co_await CreateView<YachtClubView>(Config().ViewReference());
  // Made by the view, so it has to follow it. It may be null, which OnEnter tests.
  _regattaShopView = co_await _view->CreateRegattaShopView();
}

Task<> RegattaState::OnEnter() {
  // Comes before SwitchState, so that the view is already listening when the regatta's state
  // changes.
  _view->Setup();
  _clubClicks = _view->ClickEvent().Subscribe(this, &RegattaState::OnClubClick);
  if (_regattaShopView) _shopClicks = _regattaShopView->ClickEvent().Subscribe(this, &RegattaState::OnShopClick);
  // Only the own town's club is entered: a visited farm's shows, and has no regatta of the visitor's to start.
  return Session::Provider::Get<IRegattaProvider>()->SwitchState(RegattaStateType::Idle);
}

void RegattaState::OnExit() {
  _clubClicks = {};
  // OnRelease, reached from here, drops the view's own subscriptions and bubble.
  if (_view) _view->Release();
  _shopClicks = {};
}

void RegattaState::OnClubClick() {
  if (Config().ClickClip().IsSet()) PlaySound(Config().ClickClip());
  ShowRegattaAutoCommand().Execute().Forget();
}

void RegattaState::OnShopClick() {
  Message::Regatta::SeasonShopOpenViaLocationItem::Publish();
  ShowRegattaShopPopupCommand{false}.Execute().Forget();
}

REGISTER_STORED(RegattaStateConfig);

}  // namespace Tidewell
