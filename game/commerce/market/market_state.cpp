/*
 * Ties the stall in the location to the market's popup and its bubble. While the state is active,
 * a tap on the stall or on the bubble plays a sound, publishes the message that opens the popup
 * and hides the bubble; the market's timer event brings the bubble back unless the popup is on the
 * screen. The config supplies the sound and the bubble's asset and creates the state. Apart from
 * that flow, the stall's animation can spawn a cart that plays one departure and destroys itself,
 * which works only once the state has been entered.
 */
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton/track_entry.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/market/market_messages.h"
#include "game/commerce/market/market_popup.h"
#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/framework/service/ui_service.h"

namespace Tidewell {

// The cart that leaves the stall once, copied from its template when the building's animation asks for it.
class MarketViewQuadro final : public Component {
  void OnValidate() override {
    if (!_renderer) Log::Error("no renderer");
  }

  // Once, when it first comes into the scene: hidden and shown again on its way, it drives on.
  void OnAwake() override { Depart().Forget(); }

  // Plays the first departure for one frame, then starts a randomly drawn one and shows the
  // renderer. A cart with no animations to play stops here, which also keeps front() and the
  // random index off an empty list.
  Task<> Depart() {
    if (!_quadroAnimation || _quadroDepartAnimations.empty()) co_return;
    if (const auto& skeleton = _quadroAnimation->GetSkeleton()) skeleton->SetSkin(_quadroDepartSkin);
    const auto first = _quadroAnimation->State()->SetAnimation(0, _quadroDepartAnimations.front(), false);
    if (first) first->SetTrackTime(0);
    co_await NextFrame();
    // The cart may have been destroyed during the awaited frame, so its fields are not touched
    // before this check.
    if (!IsAlive()) co_return;
    const auto& name = _quadroDepartAnimations.at(RandomIndex(_quadroDepartAnimations.size()));
    _quadroAnimation->State()->SetAnimation(0, name, false);
    // Subscribed only after the drawn animation is set, so the end of the first one during the
    // awaited frame can't destroy the cart early.
    _departed = _quadroAnimation->State()->OnComplete.Subscribe(this, [this] { Owner()->Destroy(); });
    // Comes last, so that a renderer stored as disabled stays unseen until the drawn animation is
    // in place.
    if (_renderer) _renderer->SetEnabled(true);
  }

  Ref<SkeletonAnimation> _quadroAnimation;
  std::vector<std::string> _quadroDepartAnimations;
  std::string _quadroDepartSkin;
  Ref<Renderer> _renderer;
  Subscription _departed;

  STORED(MarketViewQuadro, Component, _quadroAnimation, _quadroDepartAnimations, _quadroDepartSkin, _renderer);
};

// The stall by the pier.
class MarketView final : public ClickableView {
public:
  void SetAnimationEnabled(bool isEnabled) { _animationEnabled = isEnabled; }

  // For the building's own animation: the cart leaves after that many seconds of game time.
  void TriggerDepart(float delay) {
    if (_animationEnabled) SpawnQuadro(delay).Forget();
  }

private:
  Task<> SpawnQuadro(float delay) {
    co_await Delay(FromSeconds(delay), Lifetime());
    // The stall can be gone once the delay ends, and a stall without a template simply sends no
    // cart.
    if (_quadro && IsAlive()) _quadro->Instantiate(Owner());
  }

  Ref<SceneObject> _quadro;
  // Starts false, so TriggerDepart does nothing until MarketState::OnEnter turns it on.
  bool _animationEnabled = false;

  STORED(MarketView, ClickableView, _quadro);
};

class MarketStateConfig final : public BaseStateConfig {
public:
  const AssetReference& ClickClip() const { return _clickClip; }
  const AssetReference& BubbleViewReference() const { return _bubbleViewReference; }

  std::vector<std::string> Validate() const {
    if (!_bubbleViewReference.IsSet()) return {"_bubbleViewReference: the market needs its bubble"};
    return {};
  }

private:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override { return SetAssets({_clickClip, _bubbleViewReference}); }

  AssetReference _clickClip;
  AssetReference _bubbleViewReference;

  STORED(MarketStateConfig, BaseStateConfig, _clickClip, _bubbleViewReference);
};

// Opens the market on a tap, and shows a bubble over the stall when new goods have come and the market is closed.
class MarketState final : public BaseState<MarketStateConfig, MarketView> {
  Task<> OnPrepare() override {
    co_await BaseState::OnPrepare();
    // The service may be missing: OnEvent then can't tell whether the popup is open, and shows the
    // bubble.
    _uiService = Session::Service::TryGet<IUiService>();
  }

  Task<> OnEnter() override {
    CompositeDisposable += Message::Other::Event::Subscribe(this, &MarketState::OnEvent);
    CompositeDisposable += _view->ClickEvent().Subscribe(this, &MarketState::OnClick);
    _view->SetAnimationEnabled(true);
    const auto bubble = NewBubbleModel<ClickableBubbleModel>(_view, PivotType::Top);
    bubble->OnClick = Bind(this, &MarketState::OnClick);
    _bubblePresenter = New<SimpleUiElementPresenter<ClickableBubbleModel>>(bubble, Config().BubbleViewReference());
    return {};
  }

  void OnExit() override { DisposeAll(_bubblePresenter); }

  void OnEvent(const Message::Other::Event& event) {
    if (event.EventName != "MarketEvent.TIME" || !_bubblePresenter) return;
    if (_uiService && _uiService->ElementsModule()->HasHandler(typeid(NewMarketPopupModel))) return;
    _bubblePresenter->ShowTarget();
  }

  void OnClick() {
    PlaySound(Config().ClickClip());
    Message::Market::OpenMarketPopup::Publish();
    if (_bubblePresenter) _bubblePresenter->HideTarget();
  }

  Ref<IUiElementPresenter> _bubblePresenter;
  Ref<IUiService> _uiService;
};

// Defined down here because it needs the complete MarketState, which itself takes the config as a
// template argument.
Ref<IState> MarketStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<MarketState>(model, item);
}

REGISTER_STORED(MarketViewQuadro);
REGISTER_STORED(MarketView);
REGISTER_CHECKED_STORED(MarketStateConfig);

}  // namespace Tidewell
