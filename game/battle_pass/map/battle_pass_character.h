#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/events/subscription.h"
#include "base/stored/asset_reference.h"
#include "engine/scene/component.h"
#include "game/battle_pass/map/battle_pass_map.h"

namespace Tidewell {

class ITimeService;
class SkeletonAnimation;
class Timer;
class TrackEntry;
template <class T>
class ValueTween;

enum class BattlePassCharacterStateType { Hi, Idle, Think, Walk, Stand };
ENUM_NAMES(BattlePassCharacterStateType, Hi, Idle, Think, Walk, Stand);

// The look and the sounds of the map's character, or of its pet: it greets, stands, idles now and then, thinks when a
// reward is looked at, and walks along the path, through its portals.
class BattlePassCharacterView final : public Component {
public:
  static constexpr float DEFAULT_TIME_SCALE = 1.0f;

  struct Animation {
    std::string _animationName;
    const std::string& AnimationName() const { return _animationName; }

    STORED_RECORD(_animationName);
  };

  struct AnimationState {
    BattlePassCharacterStateType _stateType{};
    std::vector<Animation> _animations;
    BattlePassCharacterStateType StateType() const { return _stateType; }
    const std::vector<Animation>& Animations() const { return _animations; }

    STORED_RECORD(_stateType, _animations);
  };

  void Initialize();
  void Release();

  // Ends when the character stands at the target.
  Task<> StartMove(Vector3 target, std::vector<BattlePassPortal> portals);
  void SetWalking();
  void SetThinking();
  void Stop();
  void SetOneTimeAnimation(BattlePassCharacterStateType state, std::function<void()> completion);
  void SetAnimation(BattlePassCharacterStateType state);
  void PlayAnimation(BattlePassCharacterStateType state);
  Ref<TrackEntry> PlayAnimation(const std::string& name, bool loop);
  void StartWalkSound();
  void StopWalkSound();
  static float GetTimeScale();
  bool IsPlaying(BattlePassCharacterStateType state) const;
  bool GetTimeLeftForSound() const;

  const Ref<SceneObject>& PetTransform() const { return _petTransform; }
  BattlePassCharacterStateType CharacterState() const { return _characterState; }
  bool IsMoving() const;

  Event<> OnMovedEvent;
  Event<> OnMoveCompleteEvent;

private:
  void StartMoveInPortalTween(Vector3 target, std::vector<BattlePassPortal> portals, std::function<void()> completion);
  void StartMoveTween(Vector3 target, std::function<void()> completion);
  void OnMoveStep();
  void OnIdleTimer();
  void PlayIdleAnimations(std::vector<Animation> animations, size_t index);
  Task<> Think();
  void KillTween();
  void ClearTracks();
  const std::vector<Animation>* AnimationsOf(BattlePassCharacterStateType state) const;
  void PlayClip(const AssetReference& clip) const;

  Ref<SkeletonAnimation> _skeletonAnimation;
  std::vector<AnimationState> _animationStates;
  float _movementSpeed = 1;
  Ref<SceneObject> _petTransform;
  AssetReference _hiAudioAssetReference;
  AssetReference _thinkingAudioAssetReference;
  float _thinkingAudioDelay = 0.2f;
  AssetReference _walkingAudioAssetReference;
  float _walkingRepeatSoundRate = 1;
  AssetReference _idleAudioAssetReference;
  uint32_t _thinkingTimeCooldown = 30;

  std::map<BattlePassCharacterStateType, std::vector<Animation>> _animations;
  BattlePassCharacterStateType _characterState = BattlePassCharacterStateType::Hi;
  std::optional<Animation> _currentAnimation;
  Ref<ValueTween<Vector3>> _tween;
  std::function<void()> _moveCompletion;
  float _nextWalkingSound = 0;
  Ref<Timer> _idleTimer;
  Subscription _idleTimerCompletion;
  Subscription _oneTimeCompletion;
  Ref<ITimeService> _timeService;
  uint32_t _lastThinkingTime = 0;
  CancellationSource _thinking;

  STORED(BattlePassCharacterView, Component, _skeletonAnimation, _animationStates, _movementSpeed, _petTransform,
         _hiAudioAssetReference, _thinkingAudioAssetReference, _thinkingAudioDelay, _walkingAudioAssetReference,
         _walkingRepeatSoundRate, _idleAudioAssetReference, _thinkingTimeCooldown);
};

// The character of the map with its pet. It stands at the last checkpoint reached, walks on when the score grows, and
// changes its look with the premium pass.
class BattlePassCharacter final : public virtual Object {
public:
  enum class CharacterState { Idle, Walking, Thinking };

  BattlePassCharacter(Ref<IBattlePassMap> map, Ref<BattlePassContainer> container, Vector3 spawnPosition,
                      bool isPremium)
      : _map(std::move(map)), _container(std::move(container)), _spawnPosition(spawnPosition), _isPremium(isPremium) {}

  void Initialize();
  void Release();

  // Ends when the walk to the target is over, or when a newer walk has taken its place.
  Task<> Move(Vector3 targetPosition, std::vector<BattlePassPortal> portals);
  void SoundsEnabled(bool enabled);

  const Ref<BattlePassCharacterView>& CharacterView() const { return _characterView; }
  const Ref<BattlePassCharacterView>& PetView() const { return _petView; }
  CharacterState State() const { return _state; }
  bool IsPremium() const { return _isPremium; }

private:
  void CreateViews(Vector3 localPosition);
  void ConnectView();
  void OnCharacterMoved();
  void OnPremiumToggle(bool enabled);
  void OnTooltipShown();

  Ref<IBattlePassMap> _map;
  Ref<BattlePassContainer> _container;
  Vector3 _spawnPosition;
  Ref<BattlePassCharacterView> _characterView;
  Ref<BattlePassCharacterView> _petView;
  CharacterState _state = CharacterState::Idle;
  Subscriptions _compositeDisposable;
  Subscriptions _viewHandlers;
  bool _isPremium = false;
  int _walks = 0;  // Of the walk that runs, so that an older one that ends late changes nothing.
};

}  // namespace Tidewell
