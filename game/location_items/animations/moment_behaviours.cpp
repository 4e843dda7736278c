/*
 * Holds the ready-made reactions that content can attach to an animator state. Most derive from a
 * base that turns entry or exit into a single call of Act, so a subclass says what happens and the
 * stored setting says when. The receiver and the flips need both moments and handle them directly.
 * Objects and adapters are looked up from the animator at each event, so the behaviours keep no
 * reference to the object they act on.
 */
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/animation_messages.h"
#include "game/location_items/animations/animation_behaviour.h"
#include "game/location_items/animations/animator_adapters.h"

namespace Tidewell {

// Acts either when its state is entered or when it is left.
class MomentBehaviour : public AnimatorBehaviour {
protected:
  // Virtual so that a subclass can keep the setting in a field of its own, as
  // AnimationPublishMessageBehaviour does.
  virtual AnimationStateType Moment() const { return _animationStateType; }
  virtual void Act(Animator& animator) const = 0;

private:
  // Both handlers are final: subclasses take part through Moment and Act, and exactly one of the
  // two events leads to Act.
  void OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo&) final {
    if (Moment() == AnimationStateType::OnEnter) Act(*animator);
  }

  void OnStateExit(const Ref<Animator>& animator, const AnimatorStateInfo&) final {
    if (Moment() == AnimationStateType::OnExit) Act(*animator);
  }

  AnimationStateType _animationStateType = AnimationStateType::OnEnter;

  STORED(MomentBehaviour, Object, _animationStateType);
};

// Signals the object's SimpleAnimatorAdapter.
class AnimationStateTriggerBehaviour final : public MomentBehaviour {
  void Act(Animator& animator) const override {
    // An object without the adapter is left alone, so the behaviour may sit in a controller shared
    // with such objects.
    if (const auto adapter = animator.Owner()->GetComponent<SimpleAnimatorAdapter>()) adapter->RaiseEvent();
  }

  STORED(AnimationStateTriggerBehaviour, MomentBehaviour);
};

// Switches that adapter's target, or else the animated object.
class AnimationSetActiveTriggerBehaviour final : public MomentBehaviour {
  void Act(Animator& animator) const override {
    // TargetGameObject falls back to the adapter's own object when no target is set, so the
    // animated object may switch itself off here.
    const auto adapter = animator.Owner()->GetComponent<SimpleAnimatorAdapter>();
    (adapter ? adapter->TargetGameObject() : animator.Owner())->SetActive(_value);
  }

  bool _value = false;

  STORED(AnimationSetActiveTriggerBehaviour, MomentBehaviour, _value);
};

// Writes a fixed value at one moment and does not restore it. To hold a parameter just while a
// state lasts, pair two of these: one on entry, one on exit with the opposite value.
class AnimationSetBoolBehaviour final : public MomentBehaviour {
  void Act(Animator& animator) const override { animator.SetBool(_parameterName, _value); }

  std::string _parameterName;
  bool _value = false;

  STORED(AnimationSetBoolBehaviour, MomentBehaviour, _parameterName, _value);
};

class AnimationPublishMessageBehaviour final : public MomentBehaviour {
  // Replaces the base's setting, so `_animationStateType` has no effect here and the default
  // moment is the exit.
  AnimationStateType Moment() const override { return _stateType; }
  void Act(Animator&) const override { Message::Animation::Event::Publish(_uid, _value); }

  AnimationStateType _stateType = AnimationStateType::OnExit;
  std::string _uid;
  std::string _value;

  // Names Object as its stored parent, which leaves the base's unused setting out of the chain.
  STORED(AnimationPublishMessageBehaviour, Object, _stateType, _uid, _value);
};

// Tells the object's adapter of both moments.
class AnimationEventReceiverBehaviour final : public AnimatorBehaviour {
  void OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    // Asks for the interface, so either adapter class will do. The exit looks it up anew and does
    // not rely on what the entry found.
    if (const auto adapter = animator->Owner()->GetComponent<IAnimationBehaviourAdapter>())
      adapter->OnStateEnter(animator, state);
  }

  void OnStateExit(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    if (const auto adapter = animator->Owner()->GetComponent<IAnimationBehaviourAdapter>())
      adapter->OnStateExit(animator, state);
  }

  STORED(AnimationEventReceiverBehaviour, Object);
};

// Turns the object for as long as its state lasts.
class AnimationFlipBehaviour : public AnimatorBehaviour {
protected:
  // Asked before every turn, on entry as well as on exit.
  virtual bool Flips(const Animator&) const { return true; }

private:
  // Entry adds the angle and exit takes the same one away: with a flip of 180, an angle of 30 goes
  // to 210 and back to 30.
  void OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo&) final { Turn(*animator, _flipAngle); }
  void OnStateExit(const Ref<Animator>& animator, const AnimatorStateInfo&) final { Turn(*animator, -_flipAngle); }

  void Turn(const Animator& animator, Vector3 degrees) const {
    // Works from the current angles and not from a remembered pose, so turns that other code makes
    // during the state are kept.
    if (Flips(animator)) animator.Owner()->SetLocalEulerAngles(animator.Owner()->LocalEulerAngles() + degrees);
  }

  Vector3 _flipAngle;

  STORED(AnimationFlipBehaviour, Object, _flipAngle);
};

// Each turn only if the condition holds then.
class AnimationAdvancedFlipBehaviour final : public AnimationFlipBehaviour {
  // Without a condition this is a plain flip. With one, the two turns are independent: if it holds
  // on entry but not on exit, the object keeps the added angle, so a later state can turn it back.
  bool Flips(const Animator& animator) const override { return !_condition || _condition->Check(animator); }

  Ref<IAnimationConditionBehaviour> _condition;

  STORED(AnimationAdvancedFlipBehaviour, AnimationFlipBehaviour, _condition);
};

REGISTER_STORED(MomentBehaviour);
REGISTER_STORED(AnimationStateTriggerBehaviour);
REGISTER_STORED(AnimationSetActiveTriggerBehaviour);
REGISTER_STORED(AnimationSetBoolBehaviour);
REGISTER_STORED(AnimationPublishMessageBehaviour);
REGISTER_STORED(AnimationEventReceiverBehaviour);
REGISTER_STORED(AnimationFlipBehaviour);
REGISTER_STORED(AnimationAdvancedFlipBehaviour);

}  // namespace Tidewell
