/*
 * Decides which behaviours hear of an animator's state and when a trigger may be raised. The
 * composite filters calls by name and forwards them, while the condition classes read one animator
 * parameter each. The trigger bases join the two: a random draw may choose the trigger, the
 * conditions are checked, and a flag that is cleared on state entry stops a second raise.
 */
#include "game/location_items/animations/animation_behaviour.h"

#include "base/text/text.h"
#include "engine/animation/animator.h"
#include "engine/loop/engine.h"
#include "game/core/collections/lists.h"

namespace Tidewell {

// Passes the calls for one state, or for all when the name is blank, on to a list of behaviours.
class ComplexAnimationStateBehaviour final : public AnimatorBehaviour {
  void OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    for (const auto& behaviour : BehavioursFor(state.Name)) behaviour->OnStateEnter(animator, state);
  }

  void OnStateUpdate(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    for (const auto& behaviour : BehavioursFor(state.Name)) behaviour->OnStateUpdate(animator, state);
  }

  void OnStateExit(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    for (const auto& behaviour : BehavioursFor(state.Name)) behaviour->OnStateExit(animator, state);
  }

  void OnStateMachineEnter(const Ref<Animator>& animator, const std::string& name) override {
    for (const auto& behaviour : BehavioursFor(name)) behaviour->OnStateMachineEnter(animator, name);
  }

  std::vector<Ref<AnimatorBehaviour>> BehavioursFor(const std::string& name) const {
    // A blank `_stateName` lets every name through. For OnStateMachineEnter the name compared is
    // that of the state machine, not of a state.
    if (!IsBlank(_stateName) && name != _stateName) return {};
    // Empty slots are dropped here, so the forwarding loops can call each entry without a check.
    return Where(_behaviours, [](const auto& behaviour) { return behaviour != nullptr; });
  }

  std::string _stateName;
  std::vector<Ref<AnimatorBehaviour>> _behaviours;

  STORED(ComplexAnimationStateBehaviour, Object, _stateName, _behaviours);
};

class ParameterBoolValueConditionBehaviour final : public IAnimationConditionBehaviour {
  // The inequality flips the test: with `_inversedValue` set, a parameter that is false passes and
  // one that is true fails.
  bool Check(const Animator& animator) const override { return animator.GetBool(_parameterName) != _inversedValue; }

  std::string _parameterName;
  bool _inversedValue = false;

  STORED(ParameterBoolValueConditionBehaviour, Object, _parameterName, _inversedValue);
};

class ParameterIntValueConditionBehaviour final : public IAnimationConditionBehaviour {
  // The parameter may equal any of the values; an empty list never passes.
  bool Check(const Animator& animator) const override { return Contains(_values, animator.GetInteger(_parameterName)); }

  std::string _parameterName;
  std::vector<int> _values;

  STORED(ParameterIntValueConditionBehaviour, Object, _parameterName, _values);
};

REGISTER_STORED(ComplexAnimationStateBehaviour);
REGISTER_STORED(ParameterBoolValueConditionBehaviour);
REGISTER_STORED(ParameterIntValueConditionBehaviour);
REGISTER_STORED(BaseAnimationTriggerBehaviour);
REGISTER_STORED(BaseAnimationRandomTriggerBehaviour);

bool BaseAnimationTriggerBehaviour::CheckConditions(const Animator& animator) const {
  // With no conditions this is true, so the trigger is held back only by the flag.
  return std::ranges::all_of(_conditions, [&](const auto& condition) { return condition->Check(animator); });
}

bool BaseAnimationTriggerBehaviour::RaiseTrigger(Animator& animator, const std::string& trigger) {
  // Failed conditions leave the flag unset, so a caller may try again during the same state.
  if (_triggered || !CheckConditions(animator)) return false;
  _triggered = true;
  animator.SetTrigger(trigger);
  return true;
}

bool BaseAnimationRandomTriggerBehaviour::RaiseRandomTrigger(Animator& animator) {
  const auto picked = Pick(Engine::Current().GetRandom().Range(0.0f, 1.0f));
  // The conditions are checked after the draw. When they fail, or nothing was picked, a later call
  // makes a fresh draw.
  return picked && RaiseTrigger(animator, picked->_trigger);
}

std::optional<BaseAnimationRandomTriggerBehaviour::TriggerInfo> BaseAnimationRandomTriggerBehaviour::Pick(
    float draw) const {
  std::vector<TriggerInfo> ordered = _triggers;
  Sort(ordered, &TriggerInfo::_probability);
  float sum = 0;
  for (const TriggerInfo& info : ordered) {
    // Each entry owns the range above `sum` up to and including its own end, so a probability of 0
    // is never hit. With 0.2 and 0.5, a draw of 0.15 picks the first, 0.6 the second, and 0.9
    // falls through to the default.
    if (sum < draw && draw <= sum + info._probability) return info;
    sum += info._probability;
  }
  // The default entry also takes part in the draw above with its own probability; this adds the
  // remainder to it.
  return TryGet(_triggers, &TriggerInfo::_default);
}

}  // namespace Tidewell
