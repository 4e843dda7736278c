/*
 * Three ways to time a trigger while a state lasts: by the game's clock, by a loop count, or by a
 * draw after each loop. Each resets its base on entry, so that the trigger can be raised anew, and
 * tests its moment on every update. The base refuses repeats and checks the conditions.
 */
#include "engine/animation/animator.h"
#include "engine/loop/engine.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/location_items/animations/animation_behaviour.h"

namespace Tidewell {

// After a time on the game's clock; at once when there is no clock.
class AnimationDurationTriggerBehaviour final : public BaseAnimationTriggerBehaviour {
  void OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    // Must come before RaiseTrigger below: it clears the flag that would block the raise, and
    // would wipe it if called later.
    BaseAnimationTriggerBehaviour::OnStateEnter(animator, state);
    if (const auto now = Now())
      _startTime = *now;
    else
      RaiseTrigger(*animator, _trigger);
  }

  void OnStateUpdate(const Ref<Animator>& animator, const AnimatorStateInfo&) override {
    // Without a clock the time counts as the latest possible, so the wait is over at once, even if
    // the clock stops halfway. If conditions fail, each later update tries again.
    if (!Triggered() && Now().value_or(DateTime::Max()) >= _startTime + _duration) RaiseTrigger(*animator, _trigger);
  }

  static std::optional<DateTime> Now() {
    const auto time = Session::Service::TryGet<ITimeService>();
    return time && time->IsRunning() ? std::optional(time->CurrentTime()) : std::nullopt;
  }

  std::string _trigger;
  TimeSpan _duration = 1s;
  DateTime _startTime;

  STORED(AnimationDurationTriggerBehaviour, BaseAnimationTriggerBehaviour, _trigger, _duration);
};

// Just before the end of a random number of loops.
class AnimationLoopCounterTriggerBehaviour final : public BaseAnimationTriggerBehaviour {
  // A share of one loop, not seconds.
  static constexpr float THRESHOLD = 0.05f;

  void OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    BaseAnimationTriggerBehaviour::OnStateEnter(animator, state);
    // The upper bound is exclusive, hence the + 1: with 1 and 3 the count is 1, 2 or 3.
    _loopCount = Engine::Current().GetRandom().Range(_loopCountMin, _loopCountMax + 1);
  }

  void OnStateUpdate(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    // The whole part of NormalizedTime counts finished loops, so a count of 2 is due from 1.95 on.
    if (state.NormalizedTime + THRESHOLD >= static_cast<float>(_loopCount)) RaiseTrigger(*animator, _trigger);
  }

  std::string _trigger;
  int _loopCountMin = 1;
  int _loopCountMax = 1;
  int _loopCount = 0;

  STORED(AnimationLoopCounterTriggerBehaviour, BaseAnimationTriggerBehaviour, _trigger, _loopCountMin, _loopCountMax);
};

// A draw after every loop, until one hits.
class AnimationRandomTriggerBehaviour final : public BaseAnimationRandomTriggerBehaviour {
  void OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    BaseAnimationRandomTriggerBehaviour::OnStateEnter(animator, state);
    _loopCount = 0;
  }

  void OnStateUpdate(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    const int loops = static_cast<int>(state.NormalizedTime);
    // The exchange stores the new count while comparing it with the old, so each change gives one
    // draw: going from 0.9 to 2.1 in one update draws once, not twice.
    if (!Triggered() && std::exchange(_loopCount, loops) != loops) RaiseRandomTrigger(*animator);
  }

  int _loopCount = 0;

  STORED(AnimationRandomTriggerBehaviour, BaseAnimationRandomTriggerBehaviour);
};

REGISTER_STORED(AnimationDurationTriggerBehaviour);
REGISTER_STORED(AnimationLoopCounterTriggerBehaviour);
REGISTER_STORED(AnimationRandomTriggerBehaviour);

}  // namespace Tidewell
