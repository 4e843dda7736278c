#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task_source.h"
#include "engine/scene/component.h"
#include "game/events/underwater/character/submarine_character.h"
#include "game/services/audio/audio_data.h"

namespace Tidewell {

class Animator;
class CompositeRendererController;
class Pivot;
class Sequence;
class SimpleAnimatorAdapter;
class Tween;

// The submarine's figure: sails along a way, fading out and in where the way was cut short, turns left or right,
// and plays its work until the animation says it is done.
class SubmarineCharacterView final : public Component {
public:
  static constexpr float DEFAULT_TIME_SCALE = 1.0f;

  Task<> Initialize(Ref<SubmarineCharacterModel> model, AssetReferenceAudioClip moveSound);
  void Release();

  // True when the way was sailed to its end; false when another move or a stop cut it off.
  Task<bool> Move(SubmarineTeleport mode, std::vector<Vector2Int> positions);
  // Works towards the direction until the animation raises its action event.
  Task<bool> Action(SubmarineDirection direction);
  void Stop();

  void UpdateDirectionAnimation(Vector2Int start, Vector2Int destination);
  void SetWalkAnimation(SubmarineDirection direction);
  void SetActionAnimation(SubmarineDirection direction);
  // Only left and right are kept.
  void TrySetDirection(SubmarineDirection direction);
  void StopAnimations(bool randomStandDirection);
  Ref<IPivot> GetPivot(PivotType type, const std::string& pivotId) const;

  SubmarineDirection CurrentDirection() const { return _currentDirection; }
  float MovementSpeed() const { return _movementSpeed; }
  float AppearDuration() const { return _appearDuration; }
  // The sequence of the way being sailed; null when it stands.
  const Ref<Sequence>& ActionSequence() const { return _actionSequence; }
  float Alpha() const;
  // What its figure covers on the map; nothing while none of it is drawn.
  std::optional<Rect> WorldRect() const;

private:
  void StartMoveSound() const;
  void StopMoveSound() const;
  void SetAlpha(float alpha) const;
  Ref<Tween> FadeTo(float alpha, float duration) const;
  static bool IsSpeedup();
  static float GetTimeScale();

  Ref<Animator> _animator;
  Ref<CompositeRendererController> _rendererController;
  float _movementSpeed = 2;
  float _appearDuration = 1;
  std::string _walkParameter;
  std::string _actionParameter;
  std::string _directionParameter;
  std::string _moveDirectionParameter;
  std::vector<Ref<Pivot>> _pivots;

  Ref<Sequence> _actionSequence;
  Ref<SubmarineCharacterModel> _model;
  std::optional<TaskSource<bool>> _completionSource;
  Ref<SimpleAnimatorAdapter> _animationBehaviour;
  AssetReferenceAudioClip _moveSound;
  SubmarineDirection _currentDirection = SubmarineDirection::Left;

  STORED(SubmarineCharacterView, Component, _animator, _rendererController, _movementSpeed, _appearDuration,
         _walkParameter, _actionParameter, _directionParameter, _moveDirectionParameter, _pivots);
};

}  // namespace Tidewell
