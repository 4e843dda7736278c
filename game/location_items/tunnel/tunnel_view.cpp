/*
 * Runs the visits of tunnel customers: SetupCustomer picks a vehicle by id, Arrive drives it from
 * the start point to the stop, and Depart drives the same leg backwards and hides it. The pick is
 * the state these calls share, so it comes first; with none, Arrive does nothing and Depart
 * reports back at once. Ring touches only the phone.
 */
#include "game/location_items/tunnel/tunnel_view.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/tween/value_tween.h"

namespace Tidewell {

// Placing the vehicle at `start` first makes the leg independent of where it last stood. The
// duration is fixed, so a longer road means a faster drive.
Ref<ValueTween<Vector3>> TunnelCustomerView::DriveFrom(Vector3 start, Vector3 finish) const {
  Owner()->SetPosition(start);
  return Tweens::Move(Owner(), finish, CustomerMoveDuration);
}

void TunnelCustomerView::Arrive(Vector3 start, Vector3 finish) {
  Owner()->SetActive(true);
  DriveFrom(start, finish);
}

// A vehicle that has already gone into the tunnel drives back in unseen.
void TunnelCustomerView::Depart(Vector3 start, Vector3 finish, Action onDeparted) {
  DriveFrom(finish, start)->OnComplete(Bind(this, [this, onDeparted = std::move(onDeparted)] {
    // Hidden before the callback runs, so a callback that shows this same vehicle again is not
    // undone.
    Owner()->SetActive(false);
    if (onDeparted) onDeparted();
  }));
}

void TunnelCustomerAnimatedView::Arrive(Vector3 start, Vector3 finish) {
  Owner()->SetActive(true);
  DriveFrom(start, finish)->OnComplete(Bind(this, &TunnelCustomerAnimatedView::PlayHelloAnimation));
}

void TunnelCustomerAnimatedView::PlayHelloAnimation() const {
  if (!_skeletonAnimation) return;
  _skeletonAnimation->State()->SetAnimation(0, _helloAnimation, false);
  _skeletonAnimation->State()->AddAnimation(0, _standAnimation, true);
}

std::optional<TunnelCustomerType> TunnelView::CurrentCustomerType() const {
  if (!_currentCustomerView) return std::nullopt;
  return _currentCustomerView->CustomerType();
}

void TunnelView::SetupCustomer(const std::string& customerId) {
  // Cleared first, so an empty or unknown id leaves no vehicle picked instead of the previous one.
  // Of two views with the same id, the first listed wins.
  _currentCustomerView = nullptr;
  if (customerId.empty()) return;
  for (const auto& view : _customerViews)
    if (view && view->CustomerId == customerId) {
      _currentCustomerView = view;
      return;
    }
}

void TunnelView::Arrive() const {
  if (_currentCustomerView)
    _currentCustomerView->Arrive(_customerStartPosition->Position(), _customerFinishPosition->Position());
}

void TunnelView::Depart(Action onDeparted) const {
  if (!_currentCustomerView) {
    if (onDeparted) onDeparted();
    return;
  }
  _currentCustomerView->Depart(_customerStartPosition->Position(), _customerFinishPosition->Position(),
                               std::move(onDeparted));
}

void TunnelView::Ring() const {
  if (!_phoneAnimation) return;
  // The ring loops, so it is the delay of `_ringDuration` that sets when the stay animation takes
  // over.
  _phoneAnimation->State()->SetAnimation(0, _phoneRingAnimationName, true);
  _phoneAnimation->State()->AddAnimation(0, _phoneStayAnimationName, true, _ringDuration);
}

void TunnelView::OnValidate() {
  ClickableView::OnValidate();
  _tunnelCustomerIds.clear();
  // An empty slot still adds an empty id, which keeps the indexes in step with `_customerViews`.
  for (const auto& view : _customerViews) _tunnelCustomerIds.push_back(view ? view->CustomerId : std::string{});
}

REGISTER_STORED(TunnelCustomerView);
REGISTER_STORED(TunnelCustomerAnimatedView);
REGISTER_STORED(TunnelView);

}  // namespace Tidewell
