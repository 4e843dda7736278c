#pragma once

#include "base/events/event.h"
#include "base/events/subscription.h"
#include "base/stored/asset_reference.h"
#include "game/analytics/advertising/ad_placement_type.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class AdPromotion;
class BaseCustomizableBubblePresenter;
class Collider2D;
class CustomCounterBubbleModel;
class IAdProvider;
class SkeletonAnimation;
class Timer;

// A map item that offers a video: it looks ready while its placement has a promotion, shows the reward in a bubble,
// and plays the video on a tap.
class AdItemView : public ClickableView {
public:
  // Raised once the video has been watched and its reward paid.
  Event<> AfterAdShow;

  virtual Task<> CheckPromotional();
  virtual void SwitchToWaitingAdState();
  virtual Task<> SwitchToAdReadyState(Ref<AdPromotion> promotion);

  // An empty name hides the art, and the bubble with it.
  void StartAnimation(const std::string& name);
  void ShowBubble();
  void HideBubble();

  const Ref<AdPromotion>& GetPromotion() const { return Promotion; }
  AdPlacementType PlacementType() const { return _adPlacementType; }
  bool IsBubbleVisible() const;

protected:
  void OnInitialize() override;
  void OnRelease() override;

  virtual void InitEvents();
  virtual void DeinitEvents();
  virtual Ref<BaseCustomizableBubblePresenter> CreateBubblePresenter();
  virtual void OnClick();
  virtual void OnPromotionShowComplete();

  Ref<IAdProvider> AdProvider;
  Ref<AdPromotion> Promotion;
  Ref<BaseCustomizableBubblePresenter> BubblePresenter;

  AdPlacementType _adPlacementType = AdPlacementType::Billboard;
  Ref<SkeletonAnimation> _skeletonAnimation;
  AssetReference _bubbleReference;
  std::string _noAdNotification;
  std::string _adWaitAnimation;
  std::string _adReadyAnimation;
  std::string _adDisabledAnimation;

private:
  void OnEndTimerCompleted();
  void ReleaseEndTimer();

  Ref<CustomCounterBubbleModel> _bubbleModel;
  Subscriptions _disposable;
  Subscription _click;
  Ref<Timer> _endTimer;

  STORED(AdItemView, ClickableView, _adPlacementType, _skeletonAnimation, _bubbleReference, _noAdNotification,
         _adWaitAnimation, _adReadyAnimation, _adDisabledAnimation);
};

// The energy sphere of tiled maps: the first tap shows its reward, the second plays the video, and after it the
// sphere opens.
class AdLocationEnergySphereView final : public AdItemView {
public:
  bool IsActive() const { return _isActive; }
  // Coming in it takes taps again and looks for a promotion; going it only hides, its collider as it was.
  void SetIsActive(bool isActive);

  void TriggerOpen(std::function<void()> onCompleted);
  void UpdateBubbleVisible(bool isVisible);
  bool BubbleRequested() const { return _bubbleVisible; }

  Task<> CheckPromotional() override;

private:
  void OnInitialize() override;
  Ref<BaseCustomizableBubblePresenter> CreateBubblePresenter() override;
  void OnClick() override;
  void SetColliderEnabled(bool isEnabled);
  Task<> CompleteOpen(std::function<void()> onCompleted);

  std::string _openAnimationName;
  float _openDuration = 1;
  bool _isActive = false;
  bool _bubbleVisible = false;

  STORED(AdLocationEnergySphereView, AdItemView, _openAnimationName, _openDuration);
};

}  // namespace Tidewell
