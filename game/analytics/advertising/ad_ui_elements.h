#pragma once

#include <functional>

#include "base/async/cancellation.h"
#include "base/math/vector.h"
#include "base/time/time_span.h"
#include "game/analytics/advertising/ad_placement_type.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/ui/bubbles/tools/icon_bubble.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class AdPromotion;
class AdPromotionalConfig;
class Button;
class IAdProvider;
class Image;
class LayoutElement;
class Tween;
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
  // Whether the offer has something to give now; one that has not shows only once it has.
  virtual Task<bool> IsWorthShowing() { co_return true; }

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
  // Energy for a video is no offer while the energy is full.
  Task<bool> IsWorthShowing() override;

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

// A marker that bobs while its placement, such as the bank's, offers a video.
class AdBankMarker final : public AdUiElement {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  void AdElementShowed(uint32_t activationTime) override;
  void AdElementHide() override;
  void PlayAnimation();

  Ref<Image> _lightImage;
  Vector2 _tweenOffset{0, -25};
  float _tweenDuration = 1;
  int _tweenLoops = 5;
  float _tweenProgress = 0;
  Vector2 _originalPosition;
  Ref<Tween> _tween;

  STORED(AdBankMarker, AdUiElement, _lightImage, _tweenOffset, _tweenDuration, _tweenLoops);
};

// An offer of the bank: the reward, its time left and a button that plays the video. It takes part in the bank's layout
// only while it shows.
class AdBankElement : public AdUiElement {
protected:
  Task<> OnCreateElement() override;
  void AdElementShowed(uint32_t activationTime) override;
  void AdElementHide() override;
  // The watched card goes, and a line over where it stood says when the next video comes.
  void OnAdComplete() override;

  virtual std::string CountText(int count) const = 0;
  virtual void AfterShowed() {}
  void Appear() const;

  Ref<LayoutElement> _layout;
  Ref<TextTarget> _timerText;
  Ref<TextTarget> _rewardCount;
  Ref<Image> _rewardImage;
  Ref<TextTarget> _buttonText;
  std::string _buttonLocalizationKey;

  STORED(AdBankElement, AdUiElement, _layout, _timerText, _rewardCount, _rewardImage, _buttonText,
         _buttonLocalizationKey);
};

// Diamonds for a video, in the currency bank. The bank hides one of its packs while it shows.
class AdBankDiamondElement final : public AdBankElement {
public:
  // In the full layout it goes to the end of the row, and comes in again.
  void OnBankSwitchFullMode(bool isFullMode);
  // From now on, while the bank's cards stand before the player, this card neither comes nor leaves its place: a
  // video that becomes ready waits for the bank's next opening, and one that ends or is watched leaves its place
  // empty, so that no card slides under a finger on its way to a price.
  void HoldPlace() { _placeHeld = true; }

private:
  void AdElementShowed(uint32_t activationTime) override;
  void AdElementHide() override;
  std::string CountText(int count) const override { return std::to_string(count); }

  bool _placeHeld = false;

  STORED(AdBankDiamondElement, AdBankElement);
};

// Energy for a video, at the end of the energy bank's packs.
class AdBankEnergyElement final : public AdBankElement {
  std::string CountText(int count) const override;
  void AfterShowed() override;

  STORED(AdBankEnergyElement, AdBankElement);
};

// The cafeteria's bubble, which looks like an ad while the cafeteria offers one. A tap opens the cafeteria either way.
class AdCafeteriaBubble final : public IconBubble {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  Task<> CheckActivation();
  void SwitchAdView(bool isAdView);

  Ref<SceneObject> _container;
  Ref<SceneObject> _adContainer;
  AdPlacementType _adPlacementType = AdPlacementType::Cafeteria;
  Ref<Button> _adButton;

  Subscriptions _disposable;
  Ref<IAdProvider> _adProvider;
  Ref<AdPromotion> _promotion;
  Ref<Timer> _endTimer;
  bool _adViewState = false;

  STORED(AdCafeteriaBubble, IconBubble, _container, _adContainer, _adPlacementType, _adButton);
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
  // What the reward is, in words: the count and icon alone do not say whether it is an amount or a rate.
  Ref<TextTarget> _rewardName;

  STORED(AdConfirmPopup, BaseUiElement, _rewardCount, _rewardImage, _showButton, _label, _rewardName);
};

}  // namespace Tidewell
