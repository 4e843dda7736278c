#pragma once

#include "base/stored/stored.h"
#include "engine/animation/controller/animator_behaviour.h"

// The bases of the small behaviours that content hangs on an animator's states.
namespace Tidewell {

enum class AnimationStateType { OnEnter, OnExit };
ENUM_NAMES(AnimationStateType, OnEnter, OnExit);

// A test of an animator's parameters.
class IAnimationConditionBehaviour : public virtual Object {
public:
  virtual bool Check(const Animator& animator) const = 0;
};

// Sets one of the animator's triggers at most once for each entry of its state.
class BaseAnimationTriggerBehaviour : public AnimatorBehaviour {
public:
  void OnStateEnter(const Ref<Animator>&, const AnimatorStateInfo&) override { _triggered = false; }

protected:
  bool Triggered() const { return _triggered; }
  bool CheckConditions(const Animator& animator) const;

  // Unless it has been raised, or a condition fails.
  bool RaiseTrigger(Animator& animator, const std::string& trigger);

private:
  std::vector<Ref<IAnimationConditionBehaviour>> _conditions;
  bool _triggered = false;

  STORED(BaseAnimationTriggerBehaviour, Object, _conditions);
};

// Draws the trigger by its probability. What the probabilities leave over goes to the default one, or to none.
class BaseAnimationRandomTriggerBehaviour : public BaseAnimationTriggerBehaviour {
protected:
  bool RaiseRandomTrigger(Animator& animator);

private:
  struct TriggerInfo {
    std::string _trigger;
    float _probability = 0;
    bool _default = false;

    STORED_RECORD(_trigger, _probability, _default);
  };

  std::optional<TriggerInfo> Pick(float draw) const;

  std::vector<TriggerInfo> _triggers;

  STORED(BaseAnimationRandomTriggerBehaviour, BaseAnimationTriggerBehaviour, _triggers);
};

}  // namespace Tidewell
