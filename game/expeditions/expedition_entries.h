/*
 * Declares the map and event-row entries through which a player reaches an expedition. Both take
 * their data and callbacks from a model, and keep stored settings apart from the state of the
 * running entry. The permanent one is redrawn as a whole when it is shown or its model changes.
 * The temporary one is set up on creation and follows its timer and its location's events until it
 * is destroyed.
 */
#pragma once

#include "base/events/subscription.h"
#include "game/expeditions/expedition_entry_models.h"
#include "game/location/interface/base_location_item.h"

namespace Tidewell {

class ButtonTarget;
class ILocationModule;
class Image;
class MarkTarget;
class TextTarget;
class Timer;
class Tween;

// A permanent expedition on its chapter's map: locked, open, or done, with the time until a completed one closes.
class PermanentExpeditionItem final : public BaseLocationItem<PermanentExpeditionItemModel> {
public:
  void SwitchLocation();
  void ShowFlyingText(const std::string& localizationKey) const;

protected:
  void OnShow() override { Refresh(); }
  void OnModelUpdated() override { Refresh(); }
  void OnHide() override { StopFrameAnimation(); }

private:
  // Refresh chooses the action together with the look, and OnEntryClick carries it out.
  enum class ClickAction { Switch, Done, ComingLater };

  void Refresh();
  void OnEntryClick();
  void StartFrameAnimation();
  void StopFrameAnimation();

  Ref<Image> _backgroundIcon;
  Ref<Image> _locationIcon;
  Ref<SceneObject> _frameBackground;
  Ref<SceneObject> _doneMarker;
  Ref<SceneObject> _lockedIcon;
  Ref<TextTarget> _locationName;
  Ref<ButtonTarget> _switchLocationButton;
  std::string _completedLocalizationKey;
  std::string _willAvailableSoonLocalizationKey;
  // Degrees a second; a negative value turns the other way, and zero keeps the frame still.
  float _frameRotationSpeed = -60;
  Ref<MarkTarget> _markTarget;
  Ref<TextTarget> _timerText;
  // Seconds for one way of the pulse; zero or less turns it off.
  float _itemAnimationDuration = 1;
  float _itemAnimationScale = 1;

  // A single subscription, replaced on each refresh, so that one tap runs one action.
  Subscription _click;
  ClickAction _clickAction = ClickAction::Switch;
  // Kept so that the endless tweens can be killed on hiding and before each refresh.
  std::vector<Ref<Tween>> _frameTweens;

  // The click and tween state stays out of this list, since Refresh builds it anew.
  STORED(PermanentExpeditionItem, BaseUiElement, _backgroundIcon, _locationIcon, _frameBackground, _doneMarker,
         _lockedIcon, _locationName, _switchLocationButton, _completedLocalizationKey,
         _willAvailableSoonLocalizationKey, _frameRotationSpeed, _markTarget, _timerText, _itemAnimationDuration,
         _itemAnimationScale, _grayscaleMaterial);
};

// A running temporary expedition in the row of events: its time left, locked while it cannot be started.
class TemporaryExpeditionItem final : public BaseLocationItem<TemporaryExpeditionItemModel> {
public:
  void OnClick();
  std::string GetTileLeftText() const;

protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  void StartTimer();
  Task<> HopAfterDelay();
  void PlayJump();
  void UpdateTime();
  void UpdateText();
  void UpdateLock();
  bool InWindow() const;
  bool IsStarted() const;
  bool IsCompletedIndividual() const;
  bool IsJoiningClosed() const;
  int PlayerLevel() const;
  bool CanSwitchWhileNotStarted() const;
  void OnStartLocation(const Ref<ILocationModule>& module);
  void OnCompleteLocation(const Ref<ILocationModule>& module);

  Ref<Image> _locationIcon;
  Ref<ButtonTarget> _switchLocationButton;
  Ref<TextTarget> _timerText;
  std::string _timerLocalizationKey;
  std::string _timerLocalizationCommingSoonKey;
  // Given in place of the time left while the event is neither started, completed nor in its
  // window.
  std::string _timerLocalizationCommingSoonTag;
  std::string _timeLocalizationCloseKey;
  Ref<SceneObject> _lockedIcon;
  Ref<SceneObject> _flyingTextPivot;
  // Milliseconds, unlike the hop's duration below, which is in seconds for one way up or down.
  int _effectStartDelay = 600;
  float _effectJumpHeight = 0.7f;
  float _effectDuration = 0.5f;
  std::string _preloadingLocalizationKey = "friend_visit_time_lock4_text";
  // The island's name, as a chapter's entries carry theirs: a picture alone does not tell one island from another.
  Ref<TextTarget> _locationName;

  // Null until creation reaches StartTimer and again after destruction; a completed location
  // replaces it, as the end may have moved.
  Ref<Timer> _timer;
  Subscriptions _subscriptions;

  STORED(TemporaryExpeditionItem, BaseUiElement, _locationIcon, _switchLocationButton, _timerText,
         _timerLocalizationKey, _timerLocalizationCommingSoonKey, _timerLocalizationCommingSoonTag,
         _timeLocalizationCloseKey, _lockedIcon, _flyingTextPivot, _effectStartDelay, _effectJumpHeight,
         _effectDuration, _preloadingLocalizationKey, _locationName, _grayscaleMaterial);
};

}  // namespace Tidewell
