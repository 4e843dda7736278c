#include "game/location_items/world/billboard_state.h"

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/advertising/ad_promotion.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/item/location_item.h"
#include "game/ui/framework/queue/player_work.h"

namespace Tidewell {

REGISTER_STORED(BillboardActiveView);
REGISTER_STORED(BillboardActiveStateConfig);

void BillboardActiveView::SwitchToWaitingAdState() {
  AdItemView::SwitchToWaitingAdState();
  HideBubble();
}

bool BillboardActiveView::ConfettiAlive() const {
  return Alive(_confettiAnimation) && Alive(_confettiAnimation->Owner());
}

Task<> BillboardActiveView::SwitchToAdReadyState(Ref<AdPromotion> promotion) {
  const Ref<BillboardActiveView> self = this;
  if (promotion && promotion->IsFirstTimeStarted()) {
    const CancellationToken token = Lifetime();
    co_await Delay(500ms, token);
    // The camera does not fly off under the player's work: the sickle's taps that reached the level that brings it.
    co_await PlayerWorkEnded(token);
    if (token.IsCancelled() || !ConfettiAlive()) co_return;
    Focus.Invoke();
    co_await Delay(500ms, token);
    if (token.IsCancelled() || !ConfettiAlive()) co_return;
    _confettiAnimation->Owner()->SetActive(true);
    _confettiAnimation->State()->SetAnimation(0, _confettiAnimation->AnimationName(), false);
  }
  co_await AdItemView::SwitchToAdReadyState(std::move(promotion));
  ShowBubble();
}

Ref<IState> BillboardActiveStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<BillboardActiveState>(model, item);
}

Task<> BillboardActiveState::OnPrepare() {
  _billboardView = co_await CreateView<BillboardActiveView>(Config().ViewReference());
  _view = _billboardView;
}

Task<> BillboardActiveState::OnEnter() {
  _billboardView->CheckPromotional().Forget();
  _focus = _billboardView->Focus.Subscribe(this, &BillboardActiveState::OnFocus);
  return SimpleViewState::OnEnter();
}

void BillboardActiveState::OnExit() {
  _focus = {};
  SimpleViewState::OnExit();
}

void BillboardActiveState::OnFocus() {
  if (const auto item = Parent()) FocusCameraCommand{.Target = item, .ClearQuery = false}.Execute().Forget();
}

}  // namespace Tidewell
