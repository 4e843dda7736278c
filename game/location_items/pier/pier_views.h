#pragma once

#include <optional>

#include "base/async/cancellation.h"
#include "base/events/event.h"
#include "base/math/rect.h"
#include "base/stored/asset_reference.h"
#include "base/time/date_time.h"
#include "engine/scene/component.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class BoatOrdersController;
class IOrder;
class ITimeService;
class SkeletonAnimation;
class Sprite;
class SpriteRenderer;

// One paper on the pier's notice board: an order, ticked when the player holds all that it asks for.
class PierPaperView final : public Component {
public:
  void SetUp(const Ref<IOrder>& order) const;
  void Hide() const;
  const Ref<SpriteRenderer>& Paper() const { return _paper; }

private:
  void ShowPaper(const Ref<Sprite>& sprite) const;

  Ref<SpriteRenderer> _paper;
  Ref<SpriteRenderer> _done;

  STORED(PierPaperView, Component, _paper, _done);
};

// The boat that fetches the goods of the orders: it stands at the pier, sails off with a filled order and comes back
// with what it pays.
class BoatView final : public Component {
public:
  Ref<SceneObject> RewardsEmitter() const { return _rewardsEmitter; }
  float DepartDelay() const { return _departlDelay; }
  bool IsStanding() const { return _isStaying; }
  // Where the boat is drawn now, with its load: at the pier while it stands there, which is where it brings the pay.
  std::optional<Rect> Bounds() const;

  void Setup(Ref<BoatOrdersController> controller, bool getRewardOnCompleteOrder);

  // Until the boat is back from its last trip; zero before the first, below zero once it is due.
  TimeSpan GetTimeToBoatArrival() const;

  float GetArrivalDuration() const;
  float GetDepartDuration() const;

  // The boat departs; it comes back loaded with a reward; it is empty again.
  Action OnAway;
  Action OnCompleted;
  Action OnIdle;

private:
  void OnDisable() override;
  // The controller keeps the item, and so this view, alive: let go of it once the view is gone.
  void OnDestroy() override { _ordersController = nullptr; }

  void SetupArriveSkin();
  void LoadGift() const;
  void LoadReward();
  void Unload();
  void SetSkin(const std::string& skin) const;
  Task<> TriggerArrive();
  Task<> TriggerDepart();
  void OnOrderCompleted(Ref<IOrder> order);
  void OnOrderExchanged(Ref<IOrder> order);
  void Unsubscribe();

  std::string _emptySkin;
  std::string _boxClosedSkin;
  std::string _boxOpenSkin;
  std::string _goldSkin;
  std::string _goldGiftClosedSkin;
  std::string _standAnimation;
  std::string _arrivalAnimation;
  std::string _departAnimation;
  float _arrivalDelay = 0;
  float _departlDelay = 0;
  float _animationSpeedMultiplier = 1;
  float _timeMultiplier = 0;
  Ref<SkeletonAnimation> _boatAnimation;
  Ref<SceneObject> _rewardsEmitter;
  float _arrivalAnimationStayOffset = 0;

  Ref<ITimeService> _timeManager;
  Ref<BoatOrdersController> _ordersController;
  std::optional<TimeSpan> _arrivalGameTime;
  bool _isStaying = false;
  bool _getRewardOnCompleteOrder = false;
  CancellationSource _cancellationToken;
  Subscriptions _providerEvents;

  STORED(BoatView, Component, _emptySkin, _boxClosedSkin, _boxOpenSkin, _goldSkin, _goldGiftClosedSkin, _standAnimation,
         _arrivalAnimation, _departAnimation, _arrivalDelay, _departlDelay, _animationSpeedMultiplier, _timeMultiplier,
         _boatAnimation, _rewardsEmitter, _arrivalAnimationStayOffset);
};

// The pier: its papers, one for each order, and the boat that it makes.
class PierView final : public ClickableView {
public:
  Task<Ref<BoatView>> CreateBoatView();
  void Setup(Ref<BoatOrdersController> controller);
  void UpdatePapers() const;
  // The notice board with its papers, shown or not: where the pier is worked.
  std::optional<Rect> BoardBounds() const;

private:
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override { _ordersController = nullptr; }  // As the boat's.
  void OnOrderUpdated(Ref<IOrder> order) const;
  void UpdatePapersNextFrame();

  std::vector<Ref<PierPaperView>> _papers;
  AssetReference _boatReference;
  Ref<SceneObject> _boatAnchor;

  Ref<BoatOrdersController> _ordersController;
  Subscriptions _disposable;
  bool _ordersInitialized = false;
  bool _papersDue = false;

  STORED(PierView, ClickableView, _papers, _boatReference, _boatAnchor);
};

}  // namespace Tidewell
