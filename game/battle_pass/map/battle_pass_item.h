#pragma once

#include <string>

#include "base/async/task.h"
#include "base/events/subscription.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class BattlePassContainer;
class BattlePassReward;
class FixedRectSprite;
class FixedSpineRendererSize;
class IBattlePass;
class IBattlePassMap;
class IPivot;
class IUiElementPresenter;
class NonGuiButton;
class SpriteRenderer;
class WorldText;

// The picture and the amount of a reward on its pedestal, with the glow of a reward that has been reached.
class BattlePassRewardItemView : public Component {
public:
  void Initialize(const Ref<Sprite>& sprite, const Ref<SceneObject>& preview, const std::string& countText,
                  bool isUnlocked, bool isPremium);
  void Show(bool active);
  void Hide();
  void Release() { OnRelease(); }

protected:
  virtual void ShowRenderer(const Ref<Sprite>& sprite, const Ref<SceneObject>& preview);
  virtual void OnInitialize() {}
  virtual void OnRelease() {}

  Ref<SceneObject> _content;
  Ref<FixedRectSprite> _icon;
  Ref<WorldText> _count;
  Ref<SceneObject> _defaultGlowEffect;
  Ref<SceneObject> _premiumGlowEffect;
  Ref<SceneObject> _glowEffect;

  STORED(BattlePassRewardItemView, Component, _content, _icon, _count, _defaultGlowEffect, _premiumGlowEffect);
};

// The season's final reward: an animated preview where it has one, and always aglow.
class BattlePassRewardFinalItemView final : public BattlePassRewardItemView {
protected:
  void ShowRenderer(const Ref<Sprite>& sprite, const Ref<SceneObject>& preview) override;
  void OnInitialize() override;

private:
  Ref<FixedSpineRendererSize> _spineRenderer;
  std::string _spineStateAnimation;

  STORED(BattlePassRewardFinalItemView, BattlePassRewardItemView, _spineRenderer, _spineStateAnimation);
};

// A reward's place on the map: pedestal, reward, padlock and the button that claims it.
class BattlePassLocationItemView final : public ClickableView {
public:
  using ClickableView::Initialize;
  void Initialize(const Ref<Sprite>& basementSprite, const Ref<Sprite>& rewardSprite, const Ref<SceneObject>& preview,
                  const std::string& countText, bool isRewardUnlocked, bool isRewardPremium, bool isPremiumUnlocked,
                  bool isRewardFinal);
  void InitializeAsEmpty(const Ref<Sprite>& basementSprite, bool isRewardFinal);
  void SetUnlocked(bool isRewardUnlocked, bool isRewardPremium, bool isPremiumUnlocked);
  // The locked button names the score that opens the reward.
  void SetScoreToReach(int score);
  void UpdatePremiumView(bool isPremiumUnlocked);
  void Hide();

  const Ref<SceneObject>& RewardsEmitter() const { return _rewardsEmitter; }

  Event<> OnItemClickEvent;
  Event<> OnButtonClickEvent;

protected:
  void OnRelease() override;

private:
  void SetBasement(const Ref<Sprite>& sprite, bool isRewardFinal);
  void ShowButton(bool isRewardUnlocked, bool isRewardPremium, bool isPremiumUnlocked);
  void Listen();

  Ref<SpriteRenderer> _basement;
  Ref<BattlePassRewardItemView> _reward;
  Ref<SceneObject> _rewardsEmitter;
  Ref<NonGuiButton> _button;
  Ref<SpriteRenderer> _padlock;
  // On the empty pedestal of a claimed reward, so that it reads as taken rather than as a place with nothing on it.
  Ref<SpriteRenderer> _claimedMark;
  Ref<Sprite> _enablePadlockSprite;
  Ref<Sprite> _disablePadlockSprite;
  // The reached button's label while the padlock is on: its tap offers the premium pass, and claims nothing.
  TextKey _padlockedLabel;
  Subscriptions _taps;
  bool _isRewardUnlocked = false;
  bool _isRewardPremium = false;

  STORED(BattlePassLocationItemView, ClickableView, _basement, _reward, _rewardsEmitter, _button, _padlock,
         _claimedMark, _enablePadlockSprite, _disablePadlockSprite, _padlockedLabel);
};

// One reward of the season on the map. It turns reached when the path's fill passes its score, and a tap on its button
// claims it, or offers the premium pass for a padlocked one.
class BattlePassItem final : public virtual Object {
public:
  static constexpr const char* MISSING_PREMIUM_PIVOT_ID = "missing_premium";
  static constexpr const char* MISSING_SCORE_PIVOT_ID = "missing_score";
  static constexpr const char* CLAIM_PIVOT_ID = "claim";

  BattlePassItem(Ref<IBattlePassMap> map, Ref<IBattlePass> battlePass, Ref<BattlePassContainer> container,
                 float xPosition, Ref<BattlePassReward> reward, bool isEmpty);
  BattlePassItem(Ref<BattlePassReward> reward, bool isEmpty);

  Task<> Initialize();
  void UpdatePremiumView(bool isPremiumUnlocked);
  void Release();

  const Ref<BattlePassLocationItemView>& View() const { return _view; }
  const Ref<BattlePassReward>& Reward() const { return _reward; }
  bool IsEmpty() const { return _isEmpty; }
  bool IsPremiumUnlocked() const;
  bool IsRewardUnlocked() const;
  // Its button claims it now: the path has reached it, it is not claimed yet, and it is free or the pass is bought.
  bool WaitsToBeClaimed() const;
  // Where an arrow at its button stands.
  Ref<IPivot> ClaimPivot() const;

private:
  void Subscribe();
  void Unsubscribe();
  void InitializeInfoPresenter();
  void ShowInfo();
  void OnItemClick();
  void OnButtonClick();
  void Claim();
  void OnCheckpointComplete(float score);
  void OnPremiumToggle();

  Ref<BattlePassLocationItemView> _view;
  Subscriptions _compositeDisposable;
  Subscriptions _taps;
  Ref<IBattlePass> _battlePass;
  Ref<BattlePassContainer> _container;
  Ref<IBattlePassMap> _map;
  Ref<BattlePassReward> _reward;
  float _xPosition = 0;
  bool _isEmpty = false;
  Ref<IUiElementPresenter> _infoPresenter;
  std::string _titleKey;
  std::string _descriptionKey;
};

}  // namespace Tidewell
