#pragma once

#include "base/events/event.h"
#include "engine/animation/clips/animation_clip.h"

namespace Tidewell {

// One play of a clip on a track of an AnimationState.
class TrackEntry final : public virtual Object {
public:
  TrackEntry(int track, Ref<AnimationClip> animation, bool loops)
      : _track(track), _animation(std::move(animation)), _loops(loops) {}

  // Raised before the state's events of the same names. An entry that is set starts inside that call.
  Event<Ref<TrackEntry>> OnStart;
  Event<Ref<TrackEntry>> OnComplete;
  Event<Ref<TrackEntry>> OnEnd;

  int TrackIndex() const { return _track; }
  const Ref<AnimationClip>& Animation() const { return _animation; }
  const std::string& Name() const { return _animation->Name(); }
  const Ref<TrackEntry>& Next() const { return _next; }

  bool Loop() const { return _loops; }
  void SetLoop(bool loops) { _loops = loops; }
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale; }

  // Seconds of the clip played so far; it counts on through loops and past the end. A jump is played at the next
  // update, as if the time between had passed: its events are raised, and its completion when it reaches the end.
  float TrackTime() const { return static_cast<float>(_time); }
  void SetTrackTime(float seconds) { _time = seconds > 0 ? seconds : 0; }

  // How far it covers the tracks below.
  float Alpha() const { return _alpha; }
  void SetAlpha(float alpha) { _alpha = alpha; }

  // Played through at least once.
  bool IsComplete() const { return _animation->CompletionsAt(_time, false) > 0; }

private:
  friend class AnimationState;

  int _track;
  Ref<AnimationClip> _animation;
  bool _loops;
  float _timeScale = 1;
  float _alpha = 1;
  double _time = 0;
  double _updatedTime = 0;  // _time at the end of the last update.
  double _delayLeft = 0;
  bool _isDue = false;  // The entry before it has played through, so its delay runs.
  Ref<TrackEntry> _next;
};

}  // namespace Tidewell
