#include "game/location_items/world/billboard_state.h"

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/advertising/ad_promotion.h"
#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location_items/item/location_item.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

REGISTER_STORED(BillboardActiveView);
REGISTER_STORED(BillboardActiveStateConfig);

namespace {

// How long after the level's popup has closed the flight may still come: later it would take the player off whatever
// he has turned to meanwhile, and the confetti plays where the billboard stands without it.
constexpr TimeSpan FLIGHT_AFTER_POPUP = 3s;
constexpr TimeSpan FLIGHT_SETTLING = 500ms;

bool HasHandler(const std::function<bool(const Ref<IUiElementHandler>&)>& which) {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  return elements && elements->HasHandler(which);
}

// The player is free to look: he does not work, and no popup or arrow points him elsewhere.
bool IsCalm() {
  return !IsPlayerAtWork() && !IsPopupOpenOrDue() && !HasHandler([](const Ref<IUiElementHandler>& handler) {
    return handler->RootType() == UiElementRootType::Pointer && handler->State() == UiElementState::Visible;
  });
}

}  // namespace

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
    bool flies = true;
    if (!token.IsCancelled() && IsPopupOpenOrDue()) {
      // Nor beneath the popup of the level that brings it, unseen: it comes once that has been closed, at the first
      // moment the player is calm, a short settling after the close, when what the close brings (a quest's arrow, the
      // next popup) stands; past that moment the confetti plays alone.
      co_await WaitUntil([] { return !IsPopupOpenOrDue(); }, token);
      const TimeSpan closedAt = Time::GameTime();
      co_await Delay(FLIGHT_SETTLING, token);
      co_await WaitUntil([closedAt] { return IsCalm() || Time::GameTime() - closedAt > FLIGHT_AFTER_POPUP; }, token);
      flies = IsCalm();
    }
    if (token.IsCancelled() || !ConfettiAlive()) co_return;
    if (flies) Focus.Invoke();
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
