/*
 * Shows one customer's figure by playing its arrive, stand and depart animations. Setup comes
 * first: it picks the customer's entry, hides the figure and listens for animations that end. Each
 * animation plays once, and _state decides in OnAnimationEnd what its end leads to: an arrival
 * turns into standing, standing goes on with another stand animation, and a departure raises its
 * event and then rests.
 */
#include "game/orders/paddler/paddler_view.h"

#include "base/text/format.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"

namespace Tidewell {

REGISTER_STORED(PaddlerView);

std::vector<OrderType> PaddlerView::CustomerTypes() const {
  std::vector<OrderType> types;
  for (const PaddlerAnimations& entry : _paddlersAnimations) types.push_back(entry.OrderType);
  return types;
}

std::string PaddlerView::LogType() const {
  return _paddlerAnimations ? std::string(EnumName(_paddlerAnimations->OrderType)) : std::string();
}

void PaddlerView::Setup(OrderType customer) {
  const auto entry = std::ranges::find(_paddlersAnimations, customer, &PaddlerAnimations::OrderType);
  if (entry == _paddlersAnimations.end()) {
    Log::Error(Format("[Orders] {0} unknown customer {1}", "PaddlerView", EnumName(customer)));
    return;
  }
  // A pointer into _paddlersAnimations, so that list must not change size while it is in use. An
  // unknown customer returns above and keeps the earlier choice.
  _paddlerAnimations = &*entry;
  Log::Info(Format("[Orders|{0}] {1} Setup: hide", LogType(), "PaddlerView"));
  SetFigureVisible(false);
  // Both lists are filled side by side, so one index means the same stand animation in each;
  // clearing them keeps a second Setup from mixing two customers.
  _standAnimationNames.clear();
  _standAnimationRates.clear();
  for (const AnimationRate& stand : entry->StandAnimations) {
    _standAnimationNames.push_back(stand.Name);
    _standAnimationRates.push_back(stand.Rate);
  }
  if (_skeletonAnimation)
    _animationEnd = _skeletonAnimation->State()->OnComplete.Subscribe(this, &PaddlerView::OnAnimationEnd);
}

void PaddlerView::Arrive() {
  Log::Info(Format("[Orders|{0}] {1} Arrive", LogType(), "PaddlerView"));
  SetFigureVisible(true);
  _state = State::Arrive;
  if (_paddlerAnimations) Play(_paddlerAnimations->ArriveAnimation);
}

void PaddlerView::Depart() {
  Log::Info(Format("[Orders|{0}] {1} Depart", LogType(), "PaddlerView"));
  _state = State::Depart;
  if (_paddlerAnimations) Play(_paddlerAnimations->DepartAnimation);
}

void PaddlerView::Stand() {
  _state = State::Stand;
  SetFigureVisible(true);
  if (!_standAnimationNames.empty()) Play(GetRandom(_standAnimationNames, _standAnimationRates));
}

// The map's culling owns the renderers' visibility, so the figure is switched off as an object.
void PaddlerView::SetFigureVisible(bool isVisible) {
  if (_skeletonAnimation) _skeletonAnimation->Owner()->SetActive(isVisible);
}

void PaddlerView::Play(const std::string& animation) {
  // No looping, so OnComplete marks the real end. An empty name starts nothing and leaves the
  // track as it was.
  if (_skeletonAnimation && !animation.empty()) _skeletonAnimation->State()->SetAnimation(0, animation, false);
}

// A stand animation that ends makes room for another one, picked again by its weight.
void PaddlerView::OnAnimationEnd(Ref<TrackEntry>) {
  switch (_state) {
    case State::Arrive:
      // _state is still Arrive here, so listeners find IsStanding false until Stand runs.
      OnArrivedEvent.Invoke();
      Stand();
      break;
    case State::Stand:
      Stand();
      break;
    case State::Depart:
      OnDepartedEvent.Invoke();
      break;
    case State::Initialization:
      break;
  }
}

}  // namespace Tidewell
