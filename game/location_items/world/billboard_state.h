#pragma once

#include "game/analytics/advertising/ad_item_view.h"
#include "game/location_items/simple_states/simple_view_state.h"

namespace Tidewell {

// The billboard's art: a video offer on the map which, the first time its promotion starts, calls the camera over and
// throws confetti before it shows the reward.
class BillboardActiveView final : public AdItemView {
public:
  Event<> Focus;

  // For an animation event of the view.
  void StartCheckPromotional() { CheckPromotional().Forget(); }

  void SwitchToWaitingAdState() override;
  Task<> SwitchToAdReadyState(Ref<AdPromotion> promotion) override;

private:
  bool ConfettiAlive() const;

  Ref<SkeletonAnimation> _confettiAnimation;

  STORED(BillboardActiveView, AdItemView, _confettiAnimation);
};

class BillboardActiveStateConfig final : public SimpleViewStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

private:
  STORED(BillboardActiveStateConfig, SimpleViewStateConfig);
};

class BillboardActiveState final : public SimpleViewState {
  Task<> OnPrepare() override;
  Task<> OnEnter() override;
  void OnExit() override;
  void OnFocus();

  Ref<BillboardActiveView> _billboardView;
  Subscription _focus;
};

}  // namespace Tidewell
