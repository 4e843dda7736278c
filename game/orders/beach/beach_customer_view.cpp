/*
 * Poses a beach customer with two skeleton animations, the rider on the bike and the figure on the
 * chair, so that the customer is seen in one place at a time. Each Trigger call sets which is
 * shown, what the bike plays and whether taps count. Riding in and riding off play once and block
 * taps; the bike's animation events, subscribed in InitializeCustomer, then lead from riding in to
 * standing and give taps back after riding off.
 */
#include "game/orders/beach/beach_customer_view.h"

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton/skeleton.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(BeachCustomerView);

void BeachCustomerView::InitializeCustomer() {
  HideCustomer();
  if (_bikeAnimation) _bikeAnimation->Owner()->SetActive(false);
  // Earlier subscriptions go first, so that a repeated call does not leave OnAnimationEnd
  // subscribed twice over.
  _bikeEvents.Clear();
  if (!_bikeAnimation) return;
  _bikeEvents += _bikeAnimation->State()->OnComplete.Subscribe(this, &BeachCustomerView::OnAnimationEnd);
  _bikeEvents += _bikeAnimation->State()->OnEnd.Subscribe(this, &BeachCustomerView::OnAnimationEnd);
}

void BeachCustomerView::TriggerArrive() {
  HideCustomer();
  PlayBike(_bikeArriveSkin, _bikeArriveAnimation, false, true);
  _canProcessClick = false;
}

// The customer waits on its bike, not yet on the chair.
void BeachCustomerView::TriggerStand() {
  HideCustomer();
  PlayBike(_bikeDepartSkin, _bikeStandAnimation, true, true);
  _canProcessClick = true;
}

void BeachCustomerView::TriggerSit() {
  ShowCustomer(_customerSitAnimation);
  // The customer is on the chair now, so the bike takes the skin without a rider; its tracks are
  // not cleared, unlike when it rides or stands with its rider.
  PlayBike(_bikeStandSkin, _bikeStandAnimation, true, false);
  _canProcessClick = true;
}

void BeachCustomerView::TriggerRelax() {
  ShowCustomer(_customerRelaxAnimation);
  PlayBike(_bikeStandSkin, _bikeStandAnimation, true, false);
  _canProcessClick = true;
}

void BeachCustomerView::TriggerDepart() {
  HideCustomer();
  PlayBike(_bikeDepartSkin, _bikeDepartAnimation, false, true);
  _canProcessClick = false;
}

void BeachCustomerView::RaiseClick() {
  if (_canProcessClick) ClickableView::RaiseClick();
}

void BeachCustomerView::ShowCustomer(const std::string& animation) {
  if (!_customerAnimation) return;
  _customerAnimation->Owner()->SetActive(true);
  _customerAnimation->State()->SetAnimation(0, animation, true);
}

void BeachCustomerView::HideCustomer() {
  if (_customerAnimation) _customerAnimation->Owner()->SetActive(false);
}

void BeachCustomerView::PlayBike(const std::string& skin, const std::string& animation, bool loop, bool clearTracks) {
  if (!_bikeAnimation) return;
  _bikeAnimation->Owner()->SetActive(true);
  if (clearTracks) _bikeAnimation->State()->ClearTracks();
  _bikeAnimation->GetSkeleton()->SetSkin(skin);
  _bikeAnimation->State()->SetAnimation(0, animation, loop);
}

// After riding in the customer waits on the standing bike; after riding off the empty place takes taps again.
void BeachCustomerView::OnAnimationEnd(Ref<TrackEntry> entry) {
  if (entry->Name() == _bikeArriveAnimation)
    TriggerStand();
  else if (entry->Name() == _bikeDepartAnimation)
    _canProcessClick = true;
}

}  // namespace Tidewell
