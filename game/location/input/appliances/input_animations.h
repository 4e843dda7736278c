/*
 * Pairs each tap effect with its stored tuning. Play and Stop are const and keep no record of
 * their targets, so one effect can serve several objects at once. The jump and the one-time punch
 * have no Stop, because they are not meant to last as long as the selection.
 */
#pragma once

#include "base/math/color.h"
#include "base/stored/stored.h"

// The effects that appliances play, with their tuning. Durations are in seconds.
namespace Tidewell {

class ClickSelection;
class ILocationGrid;
class ISelectedView;
class SceneObject;

class BaseInputAnimation {
public:
  // Selecting the selected object again does not replay it.
  bool PlayOnce() const { return _playOnce; }

protected:
  // Each effect lists this field in its own STORED_RECORD, since this base has none; a new effect
  // that leaves it out would keep the default.
  bool _playOnce = true;
};

// An outline under the item's footprint.
class StrokeInputAnimation : public BaseInputAnimation {
public:
  void Play(const ISelectedView& view, const Ref<ILocationGrid>& grid) const;
  void Stop() const;

private:
  // It has no default, and Play uses it unchecked, so the stored data must supply it.
  Ref<ClickSelection> _clickSelection;

  STORED_RECORD(_playOnce, _clickSelection);
};

class OneTimeJumpInputAnimation : public BaseInputAnimation {
public:
  void Play(const Ref<SceneObject>& target) const;

private:
  float _jumpHeight = 0.1f;
  float _jumpDuration = 0.4f;

  STORED_RECORD(_playOnce, _jumpHeight, _jumpDuration);
};

class OneTimePunchInputAnimation : public BaseInputAnimation {
public:
  void Play(const Ref<SceneObject>& target) const;

private:
  float _firstPunchScale = 1.02f;
  float _nextPunchScale = 0.99f;
  float _punchDuration = 0.4f;

  STORED_RECORD(_playOnce, _firstPunchScale, _nextPunchScale, _punchDuration);
};

class ContinuousPunchInputAnimation : public BaseInputAnimation {
public:
  void Play(const Ref<SceneObject>& target) const;
  void Stop(const Ref<SceneObject>& target) const;

private:
  float _punchScale = 1.02f;
  float _punchDuration = 0.4f;

  STORED_RECORD(_playOnce, _punchScale, _punchDuration);
};

class ContinuousBlinkInputAnimation : public BaseInputAnimation {
public:
  void Play(const Ref<SceneObject>& target) const;
  void Stop(const Ref<SceneObject>& target) const;

private:
  // Black at a quarter opacity.
  Color _color{0, 0, 0, 0.25f};
  float _duration = 0.4f;

  STORED_RECORD(_playOnce, _color, _duration);
};

}  // namespace Tidewell
