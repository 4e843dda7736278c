#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/object/enum.h"
#include "engine/scene/component.h"
#include "game/core/configs/asset_uid.h"
#include "game/services/audio/audio_data.h"

namespace Tidewell {

class ILocationItem;
class IRendererController;
class ITiledLocationLogic;
class SkeletonAnimation;
class CompositeRendererController;
class Timer;
class Tween;

enum class LocationCharacterDirection { UpRight, UpLeft, DownRight, DownLeft };
ENUM_NAMES(LocationCharacterDirection, UpRight, UpLeft, DownRight, DownLeft);

enum class LocationCharacterActionType { Stand, Walk, AxeWork, ShovelWork, PickWork, Action, Idle };
ENUM_NAMES(LocationCharacterActionType, Stand, Walk, AxeWork, ShovelWork, PickWork, Action, Idle);

// How the character works on an item in some state: the animation and the sound of each stroke.
class LocationCharacterActionData final : public virtual Object {
public:
  LocationCharacterActionType ActionType() const { return _actionType; }
  const AssetReferenceAudioClip& ActionClip() const { return _actionClip; }

private:
  LocationCharacterActionType _actionType = LocationCharacterActionType::Stand;
  AssetReferenceAudioClip _actionClip;

  STORED(LocationCharacterActionData, Object, _actionType, _actionClip);
};

// An item state on which the walking character can work.
class IStateWithCharacterAction : public virtual Object {
public:
  // Null when the state names none.
  virtual Ref<LocationCharacterActionData> CharacterActionData() const = 0;
  // Strokes of work.
  virtual int ActionIterations() const = 0;
};

// What the character's logic asks of its figure.
class ILocationCharacterView : public virtual Object {
public:
  using WaypointCallback = std::function<void()>;

  // False while it is in the middle of a jump.
  virtual bool CanInterrupt() const = 0;
  virtual Task<> StartMove(std::vector<Vector2Int> path, bool teleport, WaypointCallback onWaypointAchieved) = 0;
  virtual Task<> StartAction(Ref<ILocationItem> item) = 0;
  virtual void Stop() = 0;
};

// The walking character's figure: plays its animations by action and facing, walks it along cells, jumps over long
// ways, works on items, and idles now and then while it stands.
class LocationCharacterView final : public Component, public ILocationCharacterView {
public:
  static constexpr int IDLE_PERIOD = 10000;
  static constexpr float DEFAULT_TIME_SCALE = 1.0f;
  static constexpr float MOVE_SPEED = 2.0f;
  static constexpr float TELEPORT_MIN_LENGTH = 7.0f;
  static constexpr float TELEPORT_ALPHA_TIME = 0.25f;
  static constexpr int ACTION_COUNT = 3;
  static constexpr float DOWN_ANGLE = 0.7853981852531433f;
  static constexpr float RIGHT_ANGLE = 2.43619441986084f;
  static constexpr float UP_ANGLE = 3.9269909858703613f;
  static constexpr float LEFT_ANGLE = 5.417787551879883f;
  static constexpr float FREEZE_ANGLE = 0.05f;

  // One clip of the skeleton, for one facing.
  class Animation final : public virtual Object {
  public:
    LocationCharacterDirection Direction() const { return _direction; }
    const std::string& AnimationName() const { return _animationName; }
    bool Flip() const { return _flip; }

  private:
    LocationCharacterDirection _direction = LocationCharacterDirection::UpRight;
    std::string _animationName;
    bool _flip = false;

    STORED(Animation, Object, _direction, _animationName, _flip);
  };

  class AnimationState final : public virtual Object {
  public:
    LocationCharacterActionType StateType() const { return _stateType; }
    const std::vector<Ref<Animation>>& Animations() const { return _animations; }
    Ref<Animation> GetAnimationByDirection(LocationCharacterDirection direction) const;

  private:
    LocationCharacterActionType _stateType = LocationCharacterActionType::Stand;
    std::vector<Ref<Animation>> _animations;

    STORED(AnimationState, Object, _stateType, _animations);
  };

  void Initialize(Ref<ITiledLocationLogic> location);
  void Dispose();
  bool IsDisposed() const;
  Ref<IRendererController> RendererController() const;

  bool CanInterrupt() const override;
  Task<> StartMove(std::vector<Vector2Int> path, bool teleport, WaypointCallback onWaypointAchieved) override;
  Task<> StartAction(Ref<ILocationItem> item) override;
  void Stop() override;

  LocationCharacterActionType CurrentState() const { return _currentLocationCharacterState; }
  LocationCharacterDirection CurrentDirection() const { return _currentLocationCharacterDirection; }
  bool InTeleport() const { return _inTeleport; }

  // The facing for a step from `from` to `to`, which keeps `current` near a boundary.
  static LocationCharacterDirection CalculateDirection(LocationCharacterDirection current, Vector2Int from,
                                                       Vector2Int to);
  // In walking units: half a unit a straight step, 0.73 a diagonal one.
  static float GetPathLength(const std::vector<Vector2Int>& path);

  // Where the character goes and whether it jumps: long ways, and ways of two cells, become a jump.
  bool ProcessPath(std::vector<Vector2Int>& path) const;

private:
  struct ActionParams {
    LocationCharacterActionType Type = LocationCharacterActionType::Stand;
    AssetReferenceAudioClip Clip;
    float Duration = 0;
    int Iterations = 0;
  };

  void OnValidate() override;
  void IndexAnimations();

  void PlayAnimation(LocationCharacterActionType state, LocationCharacterDirection direction);
  void PlayAnimation(LocationCharacterActionType state);
  void PlayAnimation(const std::string& name, bool flip, bool loop);
  void SetAnimation(LocationCharacterActionType state);
  void SetDirectionAnimation(Vector2Int from, Vector2Int to);
  bool IsPlaying(LocationCharacterActionType state) const;
  float GetTimeScale() const;
  bool IsSpeedup() const;
  ActionParams GetLocationItemAnimationParams(const Ref<ILocationItem>& item) const;
  Vector2Int CalculateNeighborhoodPositions(Vector2Int cell) const;
  void SetLastPosition(Vector2Int cell, const WaypointCallback& onWaypointAchieved);
  void KillSequence();
  void OnIdleTimer();
  Task<> PlayActionSounds(AssetReferenceAudioClip clip, int iterations, float interval);

  Ref<SkeletonAnimation> _skeletonAnimation;
  std::vector<Ref<AnimationState>> _animationStates;
  Ref<CompositeRendererController> _rendererController;

  Ref<Tween> _actionSequence;
  bool _inTeleport = false;
  LocationCharacterActionType _currentLocationCharacterState = LocationCharacterActionType::Stand;
  Ref<Animation> _currentAnimation;
  LocationCharacterDirection _currentLocationCharacterDirection = LocationCharacterDirection::UpRight;
  Ref<Timer> _idleTimer;
  Subscription _idleSubscription;
  Ref<ITiledLocationLogic> _locationProvider;
  std::map<std::pair<LocationCharacterActionType, LocationCharacterDirection>, Ref<Animation>> _animationByDirection;
  std::map<LocationCharacterActionType, Ref<Animation>> _animationByState;
  Vector2Int _lastAxialPosition;

  STORED(LocationCharacterView, Component, _skeletonAnimation, _animationStates, _rendererController);
};

}  // namespace Tidewell
