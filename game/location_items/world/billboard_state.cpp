#include "game/location_items/world/billboard_state.h"

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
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

// A popup stands open or waits its turn, the level's among them: the popup that the new level brings with the
// billboard's first video is read and closed before the camera goes over to it, so that the flight and the confetti are
// seen and do not leave the player, as he closes the popup, somewhere else than where he was working with no word why.
bool IsPopupOpenOrDue(const IUiElementsModule& elements) {
  const bool open = elements.HasHandler([](const Ref<IUiElementHandler>& handler) {
    using enum UiElementState;
    const UiElementState state = handler->State();
    return handler->RootType() == UiElementRootType::Popup &&
           (state == Creating || state == Visible || state == Invisible);
  });
  if (open) return true;
  const auto levels = Session::Provider::TryGet<IUserLevelProvider>();
  return levels && levels->IsPopupDelayed();
}

bool IsPopupOpenOrDue() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  return elements && IsPopupOpenOrDue(*elements);
}

// An arrow shows the player a way (the season's kiosk that the regatta's start leads to, the photo spot of the album's
// quest that the level starts): the camera does not fly off it, under the tap that follows it.
bool IsArrowUp() {
  const auto ui = Session::Service::TryGet<IUiService>();
  const auto elements = ui ? ui->ElementsModule() : nullptr;
  return elements && elements->HasHandler([](const Ref<IUiElementHandler>& handler) {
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
    // Nor beneath the popup of that level, unseen; and once that is closed, not off the way that an arrow shows him,
    // where the confetti plays without it.
    while (!token.IsCancelled() && (IsPlayerAtWork() || IsPopupOpenOrDue())) {
      co_await PlayerWorkEnded(token);
      co_await WaitUntil([] { return !IsPopupOpenOrDue(); }, token);
    }
    if (token.IsCancelled() || !ConfettiAlive()) co_return;
    if (!IsArrowUp()) Focus.Invoke();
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
