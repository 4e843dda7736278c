#pragma once

#include <functional>

#include "base/async/cancellation.h"
#include "base/math/vector.h"
#include "base/time/time_span.h"
#include "game/analytics/advertising/ad_placement_type.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class AdPromotion;
class AdPromotionalConfig;
class Button;
class IAdProvider;
class Image;
class SkeletonGraphic;
class TextTarget;
class Timer;

struct AdUiElementModel final : BaseUiElementModel {};

// An offer of an ad outside the map: shown while the provider has a promotion for its placement, until the
// promotion's time is up.
class AdUiElement : public BaseUiElement<BaseUiElementModel> {
public:
  bool Active() const;
  bool IsActive() const { return _endTimer != nullptr; }

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

  virtual void OnClickShow();
  virtual void AdElementShowed(uint32_t activationTime);
  virtual void OnAdComplete();
  virtual void AdElementHide();
  virtual void OnCheckActivationFail() { AdElementHide(); }

  Task<> CheckActivation();
  void StartEndTimer(uint32_t activationTime);
  void OnTimerTick() const;

  AdPlacementType _adPlacementType = AdPlacementType::TownShortOffer;
  Ref<SceneObject> _container;
  Ref<Button> _showButton;
  bool _activatePromotionOnShow = true;

  Ref<IAdProvider> AdProvider;
  Ref<AdPromotion> Promotion;
  std::function<void(TimeSpan)> TimerTick;

private:
  Subscriptions _disposable;
  Ref<Timer> _endTimer;

  STORED(AdUiElement, BaseUiElement, _adPlacementType, _container, _showButton, _activatePromotionOnShow);
};

// The town screen's timed offer: a clock that comes, shows the reward while the offer lasts, and goes.
class AdMainScreenTimer final : public AdUiElement {
  static constexpr float MINIMAL_DURATION_TO_SHOW = 5;

  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void OnClickShow() override;
  void AdElementShowed(uint32_t activationTime) override;
  void AdElementHide() override;

  Task<> PlayTimer(uint32_t timeLeft, uint32_t activationTime, CancellationToken token);

  Ref<SkeletonGraphic> _timerSpine;
  Ref<Image> _rewardImage;
  Ref<TextTarget> _rewardCount;
  CancellationSource _cancellation;
  bool _isPlaying = false;

  STORED(AdMainScreenTimer, AdUiElement, _timerSpine, _rewardImage, _rewardCount);
};

// The cafeteria's second cook button: an ad cooks the dish and adds a share of its energy.
class AdCafeteriaButton final : public AdUiElement {
public:
  void SetRewardBase(int orderEnergy);

private:
  void AdElementShowed(uint32_t activationTime) override;
  void OnAdComplete() override;
  void AdElementHide() override;
  void OnClickShow() override;

  Ref<TextTarget> _counter;
  Ref<SceneObject> _altContainer;
  int _bonus = 0;
  std::optional<std::vector<ConsumableAmount>> _bonusRewards;
  int _currentOrderEnergy = 0;

  STORED(AdCafeteriaButton, AdUiElement, _counter, _altContainer);
};

struct AdConfirmPopupModel final : BaseUiElementModel {
  Ref<AdPromotionalConfig> Config;
  std::function<void(const Ref<AdPromotionalConfig>&, Vector3)> OnConfirm;
  std::function<void()> Hide;
};

// Asks before an ad whose promotion wants to be confirmed.
class AdConfirmPopup final : public BaseUiElement<AdConfirmPopupModel> {
  Task<> OnCreateElement() override;
  void OnClickShow();

  Ref<TextTarget> _rewardCount;
  Ref<Image> _rewardImage;
  Ref<Button> _showButton;
  Ref<SceneObject> _label;

  STORED(AdConfirmPopup, BaseUiElement, _rewardCount, _rewardImage, _showButton, _label);
};

}  // namespace Tidewell
