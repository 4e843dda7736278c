/*
 * Declares the config, the view and the state of a dovecote. The config carries the stored assets,
 * text keys and intervals; the view turns two stored trigger names into animator calls; the state
 * ties them together with a repeating timer. What the state holds is set up in OnEnter and, but
 * for the time service, given up in OnExit.
 */
#pragma once

#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

class Animator;
class ITimeService;
class IUiElementPresenter;
class Timer;

// A dovecote of the eco park: its doves fly out now and then, and a tap opens the park's daily quests.
class DovecoteStateConfig final : public BaseStateConfig {
public:
  // One message for each unset reference or blank bubble text; an empty list means that none was
  // found.
  std::vector<std::string> Validate() const;
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  std::vector<AssetUid> GetConfigAssets() const override {
    // The same five references that Validate checks, so a new one belongs in both lists.
    return SetAssets({_clickClip, _dailyQuestsPopupReference, _animalsBubbleReference, _cooldownBubbleReference,
                      _dailyBubbleReference});
  }

  const AssetReference& ClickClip() const { return _clickClip; }
  const std::string& AnimalsBubbleDescriptionKey() const { return _animalsBubbleDescriptionKey; }
  const std::string& CooldownBubbleDescriptionKey() const { return _cooldownBubbleDescriptionKey; }
  const AssetReference& DailyQuestsPopupReference() const { return _dailyQuestsPopupReference; }
  const AssetReference& AnimalsBubbleReference() const { return _animalsBubbleReference; }
  const AssetReference& CooldownBubbleReference() const { return _cooldownBubbleReference; }
  const AssetReference& DailyBubbleReference() const { return _dailyBubbleReference; }
  float CooldownAnimationTime() const { return _cooldownAnimationTime; }
  float CooldownAnimationTimeOnEnter() const { return _cooldownAnimationTimeOnEnter; }

private:
  AssetReference _clickClip;
  std::string _animalsBubbleDescriptionKey;
  std::string _cooldownBubbleDescriptionKey;
  AssetReference _dailyQuestsPopupReference;
  AssetReference _animalsBubbleReference;
  AssetReference _cooldownBubbleReference;
  AssetReference _dailyBubbleReference;
  // Both intervals are raised to at least 0.1 when a timer starts, so the default 0 acts as 0.1.
  float _cooldownAnimationTime = 0;         // Between two flights, in seconds.
  float _cooldownAnimationTimeOnEnter = 0;  // Before the first.

  STORED(DovecoteStateConfig, BaseStateConfig, _clickClip, _animalsBubbleDescriptionKey, _cooldownBubbleDescriptionKey,
         _dailyQuestsPopupReference, _animalsBubbleReference, _cooldownBubbleReference, _dailyBubbleReference,
         _cooldownAnimationTime, _cooldownAnimationTimeOnEnter);
};

class DovecoteView final : public ClickableView {
public:
  void Trigger() const;
  void TriggerIdle() const;

private:
  void OnInitialize() override;

  // May be null; both triggers then do nothing.
  Ref<Animator> _animator;
  std::string _idleState;
  std::string _actionState;

  STORED(DovecoteView, ClickableView, _animator, _idleState, _actionState);
};

class DovecoteState final : public BaseState<DovecoteStateConfig, DovecoteView> {
  Task<> OnEnter() override;
  void OnExit() override;

  // Replaces a timer that is still running, so at most one is held at a time.
  void StartTimer(float seconds);
  void ReleaseTimer();
  void OnTimerCompleted();
  void OnClick();
  void ShowDailyQuests() const;

  // Null while no wait is running.
  Ref<Timer> _timer;
  // Must be set before StartTimer, which reads the current time from it.
  Ref<ITimeService> _timeService;
  Ref<IUiElementPresenter> _animalsBubblePresenter;
  Ref<IUiElementPresenter> _cooldownBubblePresenter;
  Ref<IUiElementPresenter> _dailyBubblePresenter;
  Subscription _clicks;
  // Belongs to the current _timer: dropped just before that timer is released and made anew with
  // the next.
  Subscription _timerCompleted;
};

}  // namespace Tidewell
