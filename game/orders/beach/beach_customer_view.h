/*
 * Declares the clickable view that the beach sub-states drive: they pick a pose with a Trigger
 * call, and the view itself passes from arriving to standing when the bike's animation ends.
 * InitializeCustomer has to come first, as it subscribes to the bike; without it an arrival would
 * not turn into standing and would go on refusing taps.
 */
#pragma once

#include "base/events/subscription.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class SkeletonAnimation;
class TrackEntry;

// A beach customer: the bike it comes on, and the customer on the deck chair.
class BeachCustomerView final : public ClickableView {
public:
  // Both figures hidden, and the bike heard.
  void InitializeCustomer();

  void TriggerArrive();
  void TriggerStand();
  void TriggerSit();
  void TriggerRelax();
  void TriggerDepart();

  bool CanProcessClick() const { return _canProcessClick; }

protected:
  void RaiseClick() override;

private:
  void ShowCustomer(const std::string& animation);
  void HideCustomer();
  void PlayBike(const std::string& skin, const std::string& animation, bool loop, bool clearTracks);
  void OnAnimationEnd(Ref<TrackEntry> entry);

  Ref<SkeletonAnimation> _customerAnimation;
  std::string _customerRelaxAnimation;
  std::string _customerSitAnimation;
  Ref<SkeletonAnimation> _bikeAnimation;
  std::string _bikeArriveAnimation;
  std::string _bikeDepartAnimation;
  std::string _bikeStandAnimation;
  std::string _bikeArriveSkin;
  std::string _bikeDepartSkin;  // With its rider.
  std::string _bikeStandSkin;   // Without.
  // False from TriggerArrive or TriggerDepart until the ride's animation ends or another pose is
  // set; RaiseClick drops taps meanwhile.
  bool _canProcessClick = true;
  Subscriptions _bikeEvents;

  STORED(BeachCustomerView, ClickableView, _customerAnimation, _customerRelaxAnimation, _customerSitAnimation,
         _bikeAnimation, _bikeArriveAnimation, _bikeDepartAnimation, _bikeStandAnimation, _bikeArriveSkin,
         _bikeDepartSkin, _bikeStandSkin, _canProcessClick);
};

}  // namespace Tidewell
