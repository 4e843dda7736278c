/*
 * Shows the boat orders at the pier: a board of papers for the orders, and a boat whose skin tells
 * what it carries. PierView and BoatView are each given a controller in Setup and listen to its
 * orders provider. A completed boat order runs TriggerDepart, which waits out the trip, picks the
 * returning skin and hands over to TriggerArrive. Both keep _arrivalGameTime, from which the
 * countdown is read. Disabling either view drops its controller and subscriptions, so Setup must
 * run again before it works.
 */
#include "game/location_items/pier/pier_views.h"

#include <algorithm>

#include "engine/animation/skeleton_animation.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/location/sorting/sortable_component.h"
#include "game/orders/boat/boat_orders_controller.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/configs/customer_config.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {

void PierPaperView::SetUp(const Ref<IOrder>& order) const {
  const auto& customer = order->GetCustomerConfig();
  switch (order->State()) {
    case OrderState::Skipped:
      ShowPaper(customer ? customer->CustomerSmallPaperSkipped : nullptr);
      _done->SetEnabled(false);
      break;
    case OrderState::Completed:
      Hide();
      break;
    case OrderState::Idle:
      ShowPaper(customer ? customer->CustomerSmallPaper : nullptr);
      // The tick is turned on here but not off: UpdatePapers hides each paper before SetUp, which
      // clears a tick left by an earlier order.
      if (OrderExtensions::CanComplete(order)) _done->SetEnabled(true);
      break;
  }
}

// A null sprite, as from an order without a customer, leaves the paper's former picture in place
// but still shows the paper.
void PierPaperView::ShowPaper(const Ref<Sprite>& sprite) const {
  if (sprite) _paper->SetSprite(sprite);
  _paper->SetEnabled(true);
}

void PierPaperView::Hide() const {
  _paper->SetEnabled(false);
  _done->SetEnabled(false);
}

namespace {

// An empty optional stands for nothing gathered yet. Starting from a zero rectangle instead would
// stretch the result to the world's origin.
std::optional<Rect> UnionOf(std::optional<Rect> rect, const Rect& more) { return rect ? rect->Union(more) : more; }

}  // namespace

std::optional<Rect> BoatView::Bounds() const {
  std::optional<Rect> bounds;
  for (const auto& renderer : Owner()->GetComponentsInChildren<Renderer>())
    if (renderer->IsEnabled()) bounds = UnionOf(bounds, renderer->Bounds());
  return bounds;
}

void BoatView::Setup(Ref<BoatOrdersController> controller, bool getRewardOnCompleteOrder) {
  _cancellationToken = CancellationSource();
  _timeManager = Session::Service::Get<ITimeService>();
  _ordersController = std::move(controller);
  Unsubscribe();
  const auto provider = _ordersController->OrdersProvider();
  _providerEvents += provider->OrderExchangedEvent.Subscribe(this, &BoatView::OnOrderExchanged);
  _providerEvents += provider->OrderCompletedEvent.Subscribe(this, &BoatView::OnOrderCompleted);
  _getRewardOnCompleteOrder = getRewardOnCompleteOrder;
  // Raises OnCompleted or OnIdle at once, except for a chain gift, so listeners must be attached
  // before Setup to hear the first state. Unload reads _getRewardOnCompleteOrder, which is why
  // that flag is set first.
  SetupArriveSkin();
  TriggerArrive().Forget();
}

TimeSpan BoatView::GetTimeToBoatArrival() const {
  // The boat sails on the game's clock, which a slow frame holds back: the time left is on that clock too, or the
  // pier would count the boat in long before it has tied up.
  if (!_arrivalGameTime) return TimeSpan::zero();
  return *_arrivalGameTime - Time::GameTime();
}

float BoatView::GetArrivalDuration() const { return GetAnimationDuration(_boatAnimation, _arrivalAnimation); }
float BoatView::GetDepartDuration() const { return GetAnimationDuration(_boatAnimation, _departAnimation); }

void BoatView::SetSkin(const std::string& skin) const {
  if (_boatAnimation && _boatAnimation->GetSkeleton()) _boatAnimation->GetSkeleton()->SetSkin(skin);
}

void BoatView::SetupArriveSkin() {
  if (!_ordersController->HasCompletedOrders()) return Unload();
  if (_ordersController->HasChainGift()) return LoadGift();
  LoadReward();
}

void BoatView::LoadGift() const { SetSkin(_goldGiftClosedSkin); }

void BoatView::LoadReward() {
  if (OnCompleted) OnCompleted();
  SetSkin(_goldSkin);
}

void BoatView::Unload() {
  // A boat under way keeps its skin here unless the flag from Setup asks for the change; OnIdle is
  // raised either way.
  if (_isStaying || _getRewardOnCompleteOrder) SetSkin(_emptySkin);
  if (OnIdle) OnIdle();
}

Task<> BoatView::TriggerArrive() {
  const CancellationToken token = _cancellationToken.Token();
  const auto state = _boatAnimation->State();
  state->SetAnimation(0, _arrivalAnimation, false)->SetTimeScale(_animationSpeedMultiplier);
  state->AddAnimation(0, _standAnimation, true);
  PlayEffectCommand{_ordersController->ArriveAwayClip()}.Execute().Forget();
  // An offset of 0.5 s on a 3 s arrival gives 2.5 s; an offset longer than the animation gives 0,
  // not a negative wait.
  const float stay = std::max(0.f, GetArrivalDuration() - _arrivalAnimationStayOffset);
  // The boat is not at the pier until it stands there: at a start it sails in too, and the pier's popup counts that
  // down rather than offer a trade that the boat cannot take yet.
  const TimeSpan standing = Time::GameTime() + FromSeconds(stay);
  // A time set by TriggerDepart is put later here but not earlier, so a countdown already shown
  // does not end before it said.
  if (!_arrivalGameTime || *_arrivalGameTime < standing) _arrivalGameTime = standing;
  co_await Delay(FromSeconds(stay), token);
  _isStaying = true;
  Message::Other::Event::Publish("client_arrived_orders_boat");
}

Task<> BoatView::TriggerDepart() {
  const CancellationToken token = _cancellationToken.Token();
  if (OnAway) OnAway();
  const float depart = GetDepartDuration();
  const float arrival = GetArrivalDuration();
  // _timeMultiplier is the share cut from each animation's time: 0 waits for all of it, 1 for
  // none. With a 4 s departure, a 3 s arrival, a multiplier of 0.25 and delays of 1 s and 2 s,
  // remaining is 3 s and the boat is due in 2.25 + 1 + 3 + 2 = 8.25 s.
  const float remaining = depart - depart * _timeMultiplier;
  _arrivalGameTime =
      Time::GameTime() + FromSeconds(arrival - arrival * _timeMultiplier + _departlDelay + remaining + _arrivalDelay);
  // Cleared before the first wait, so an order exchanged during the trip does not change the skin
  // of a boat at sea.
  _isStaying = false;
  SetSkin(_boxOpenSkin);
  co_await Delay(FromSeconds(_departlDelay), token);
  SetSkin(_boxClosedSkin);
  _boatAnimation->State()->SetAnimation(0, _departAnimation, false)->SetTimeScale(_animationSpeedMultiplier);
  co_await Delay(FromSeconds(remaining + _arrivalDelay), token);
  SetupArriveSkin();
  co_await TriggerArrive();
}

void BoatView::OnOrderCompleted(Ref<IOrder> order) {
  Log::Info("[BoatView] OnOrderCompleted");
  if (order->State() != OrderState::Completed || order->GetOrderType() != OrderType::Boat) return;
  TriggerDepart().Forget();
  if (_rewardsEmitter)
    EffectUtility::CreateDefaultDropDownConsumableEffects(_rewardsEmitter->Position(), order->RequiredItems(), 0.5f,
                                                          0.25f);
}

void BoatView::OnOrderExchanged(Ref<IOrder> order) {
  if (_getRewardOnCompleteOrder) return;
  if (order->GetOrderType() == OrderType::Boat) Unload();
}

void BoatView::Unsubscribe() { _providerEvents.Clear(); }

// A trip under way reads the controller again after its waits, so the token must be cancelled
// along with letting go of it.
void BoatView::OnDisable() {
  Unsubscribe();
  _cancellationToken.Cancel();
  _ordersController = nullptr;
}

Task<Ref<BoatView>> PierView::CreateBoatView() {
  const auto boat = co_await CustomInstantiate(_boatReference, _boatAnchor);
  if (!boat) co_return nullptr;
  // The boat is drawn in its place among the pier's own parts, which were gathered before it came.
  if (const auto sortable = Owner()->GetComponent<SortableComponent>()) sortable->RefreshRenderers();
  co_return boat->GetComponent<BoatView>();
}

void PierView::OnStart() {
  ClickableView::OnStart();
  // Setup may come before OnStart; hiding the papers then would wipe the orders it has just shown.
  if (!_ordersInitialized)
    for (const auto& paper : _papers) paper->Hide();
}

void PierView::Setup(Ref<BoatOrdersController> controller) {
  _ordersController = std::move(controller);
  _ordersInitialized = true;
  _disposable.Clear();
  const auto provider = _ordersController->OrdersProvider();
  _disposable += provider->OrderUpdatedEvent.Subscribe(this, &PierView::OnOrderUpdated);
  _disposable += provider->OrderExchangedEvent.Subscribe(this, &PierView::OnOrderUpdated);
  _disposable += Message::Other::UpdateConsumables::Subscribe(this, &PierView::UpdatePapersNextFrame);
  UpdatePapers();
}

// A harvest sweep changes the goods many times in one frame: the papers show what can be filled once, after them all.
void PierView::UpdatePapersNextFrame() {
  // The first call sets the flag and starts the wait; later ones find it set and return, so fifty
  // changes in a frame cost one UpdatePapers.
  if (std::exchange(_papersDue, true)) return;
  [](this auto, Ref<PierView> self) -> Task<> {
    co_await NextFrame(Session::Token());
    self->_papersDue = false;
    if (Alive(self)) self->UpdatePapers();
  }(this)
                                           .Forget();
}

void PierView::OnOrderUpdated(Ref<IOrder> order) const {
  if (order->GetOrderType() == OrderType::Boat) UpdatePapers();
}

void PierView::UpdatePapers() const {
  for (const auto& paper : _papers) paper->Hide();
  if (!_ordersController) return;
  const auto orders = _ordersController->GetOrders();
  // Orders and papers are matched by index up to the shorter list: with 3 papers, 5 orders show
  // the first 3, while 2 orders leave the third paper hidden.
  for (size_t i = 0; i < std::min(_papers.size(), orders.size()); ++i) _papers[i]->SetUp(orders[i]);
}

std::optional<Rect> PierView::BoardBounds() const {
  std::optional<Rect> bounds;
  for (const auto& paper : _papers)
    if (paper && paper->Paper()) bounds = UnionOf(bounds, paper->Paper()->Bounds());
  return bounds;
}

void PierView::OnDisable() {
  ClickableView::OnDisable();
  _disposable.Clear();
  _ordersController = nullptr;
  _ordersInitialized = false;
}

REGISTER_STORED(PierPaperView);
REGISTER_STORED(BoatView);
REGISTER_STORED(PierView);

}  // namespace Tidewell
