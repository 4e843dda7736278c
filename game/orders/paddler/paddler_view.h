#pragma once

#include "base/events/event.h"
#include "base/events/subscription.h"
#include "game/location_items/views/clickable_view.h"
#include "game/orders/model/order_type.h"

namespace Tidewell {

class SkeletonAnimation;
class TrackEntry;

struct AnimationRate {
  std::string Name;
  float Rate = 1;

  STORED_RECORD(Name, Rate);
};

// How one paddler comes, waits and goes.
struct PaddlerAnimations {
  Tidewell::OrderType OrderType = Tidewell::OrderType::Paddler;
  std::string ArriveAnimation;
  std::string DepartAnimation;
  std::vector<AnimationRate> StandAnimations;

  STORED_RECORD(OrderType, ArriveAnimation, DepartAnimation, StandAnimations);
};

// A customer in a canoe on the lagoon. One view holds the animations of every paddler; Setup picks one.
class PaddlerView final : public ClickableView {
public:
  enum class State { Initialization, Stand, Depart, Arrive };

  void Setup(OrderType customer);
  void Arrive();
  void Depart();
  void Stand();
  bool IsStanding() const { return _state == State::Stand; }

  // The order types of the animation entries, in their order.
  std::vector<OrderType> CustomerTypes() const;

  Event<> OnArrivedEvent;
  // Out of sight, gone from its place on the water.
  Event<> OnDepartedEvent;

private:
  void OnAnimationEnd(Ref<TrackEntry> entry);
  void Play(const std::string& animation);
  void SetFigureVisible(bool isVisible);
  std::string LogType() const;

  Ref<SkeletonAnimation> _skeletonAnimation;
  std::vector<PaddlerAnimations> _paddlersAnimations;
  const PaddlerAnimations* _paddlerAnimations = nullptr;
  std::vector<std::string> _standAnimationNames;
  std::vector<float> _standAnimationRates;
  State _state = State::Initialization;
  Subscription _animationEnd;

  STORED(PaddlerView, ClickableView, _skeletonAnimation, _paddlersAnimations);
};

}  // namespace Tidewell
