#pragma once

#include <functional>
#include <memory>

#include "base/async/cancellation.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "game/cups/thimbles_rewards.h"
#include "game/location/input/pointer/input_queue_handler.h"

namespace Tidewell {

class AnimationState;
class CanvasGroup;
class IDailyGiftModel;
class Image;
class SkeletonGraphic;
class ThimblesDesk;

// One cup of the desk, with the prize icon under it. A tap opens it.
class ThimblesCup final : public SelfSustainableInputQueueHandler, public IPointerPressHandler {
public:
  void Initialize(Ref<IThimblesReward> thimblesReward, int priority, const Ref<ThimblesDesk>& desk);

  const Ref<IThimblesReward>& Reward() const { return _reward; }
  bool IsClaimed() const { return !_reward || _reward->Claimed(); }
  int Priority() const { return IsClaimed() ? 0 : _priority; }
  void SetPriority(int priority) { _priority = priority; }
  Vector3 WorldPosition() const;
  Ref<AnimationState> GetAnimationState() const;

  void TriggerOpen();
  void TriggerStand();
  void TriggerShow();
  void TriggerHide();
  void TriggerWait();
  void UpdateIconImage(const Ref<Sprite>& sprite);

private:
  void OnPointerClick(const PointerEvent& event) override;
  void OnPointerClickAsync();
  void Play(const std::string& animation, bool loop);
  void RevealIcon();
  void SetIconAlpha(float alpha);

  Weak<ThimblesDesk> _thimblesDesk;
  Ref<SkeletonGraphic> _skeletonGraphic;
  Ref<Image> _iconImage;
  Ref<SceneObject> _iconTransform;
  std::string _openAnimationName = "open";
  std::string _showAnimationName = "show";
  std::string _hideAnimationName = "hide";
  std::string _standAnimationName = "stand";
  std::string _waitAnimationName = "wait";
  int _priority = 0;
  Ref<IThimblesReward> _reward;
  Subscription _claimed;

  STORED(ThimblesCup, SelfSustainableInputQueueHandler, _skeletonGraphic, _iconImage, _iconTransform,
         _openAnimationName, _showAnimationName, _hideAnimationName, _standAnimationName, _waitAnimationName);
};

// The table of the cups game: it lays the cups out as stored, covers and shuffles them for a game, and opens the one
// that the player taps, putting the best prize that may be won under it.
class ThimblesDesk final : public Component {
public:
  // What the prizes call once theirs has been given.
  struct GameCallbacks {
    std::function<void()> ContinueGame;
    std::function<void()> ExitGame;
  };

  // In their slots' order, which an open changes.
  const ThimblesCups& GetThimblesCups() const { return *_row; }

  Task<> Initialize(Ref<IThimblesConfig> thimblesConfig, Ref<IDailyGiftModel> dailyGiftModel,
                    CancellationSource cancellationTokenSource, GameCallbacks callbacks);
  Task<> PrepareToPlay();
  Task<> DoPlay();
  Task<> DoOpen(Ref<ThimblesCup> thimblesCup);
  void Release();

  // The cups' prizes as the open puts them: exposed for the rules' tests.
  void ChangeJackpotPriority();
  int GetThimblesCupIndexWithPriority() const;
  void ShuffleUnclaimed();

private:
  Task<> InitializeThimblesCups();
  Task<> TriggerShow(ThimblesCups thimblesCups);
  Task<> TriggerShuffle();
  Task<> TriggerHide(ThimblesCups thimblesCups);
  Task<> TriggerWait(ThimblesCups thimblesCups);
  Task<> TriggerOpen(size_t thimblesCupIndex, std::function<void()> onOpened);
  Task<> ClaimReward(Ref<ThimblesCup> thimblesCup, std::function<void()> onOpened);
  Task<> ReceiveReward(Ref<IThimblesReward> reward, std::function<void()> onOpened);
  void PlaceInSlot(size_t index);
  void SetBlocking(bool active);
  void SetTakesTaps(bool takes);
  Task<> StepDelay(float seconds);

  Ref<IThimblesConfig> _thimblesConfig;
  Ref<IDailyGiftModel> _dailyGiftModel;
  Ref<CanvasGroup> _canvasGroup;
  std::vector<Ref<SceneObject>> _slotTransforms;
  ThimblesCups _thimblesCups;  // As the template places them, cup i in slot i.
  std::shared_ptr<ThimblesCups> _row = std::make_shared<ThimblesCups>();  // The prizes see it.
  Ref<SceneObject> _blockingElement;
  int _shuffleCycleCount = 5;
  float _shuffleCycleDuration = 0.35f;
  float _shuffleDelay = 0.8f;
  float _stepDelay = 0.06f;
  float _showDelay = 1.5f;
  CancellationSource _cancellationTokenSource;
  GameCallbacks _callbacks;

  STORED(ThimblesDesk, Component, _canvasGroup, _slotTransforms, _thimblesCups, _blockingElement, _shuffleCycleCount,
         _shuffleCycleDuration, _shuffleDelay, _stepDelay, _showDelay);
};

}  // namespace Tidewell
