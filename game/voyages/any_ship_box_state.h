#pragma once

#include "base/async/busy_flag.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class SkeletonAnimation;

// A box of rewards that a voyage brings ashore. What it holds is in its record's data, good by good.
class AnyShipBoxStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  STORED(AnyShipBoxStateConfig, BaseStateConfig);
};

class AnyShipBoxView final : public ClickableView {
public:
  // Drops in, then rests.
  void PlayIdle();
  // Opens, and calls back when the rewards are to come out.
  void PlayOpen(Action onComplete);

private:
  Ref<SkeletonAnimation> _skeletonAnimation;
  std::string _dropAnimationName;
  std::string _openAnimationName;
  std::string _staticAnimationName;
  float _openDuration = 1;  // Seconds from the start of the opening to the payout.

  STORED(AnyShipBoxView, ClickableView, _skeletonAnimation, _dropAnimationName, _openAnimationName,
         _staticAnimationName, _openDuration);
};

class AnyShipBoxState final : public BaseState<AnyShipBoxStateConfig, AnyShipBoxView> {
private:
  Task<> OnEnter() override;
  void OnExit() override;

  void ProcessAttachments(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                          const ConsumableChangeReason& reason = {}) override;

  void OnViewClick();
  Task<> Open();
  Task<ConsumableAttachments> BuildRewards();
  void Payout(ConsumableAttachments rewards);
  void RemoveLocationItem();

  Subscription _click;
  BusyFlag _checking;       // From the tap until the storage has room for what is inside, or not.
  bool _isOpening = false;  // It fitted: from the clip on.
};

}  // namespace Tidewell
