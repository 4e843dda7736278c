#pragma once

#include "engine/animation/controller/animator_behaviour.h"
#include "engine/scene/component.h"

// How an animator's moments reach the code of its view.
namespace Tidewell {

// Hears of the states that carry an AnimationEventReceiverBehaviour.
class IAnimationBehaviourAdapter : public virtual Object {
public:
  virtual void OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo& state) = 0;
  virtual void OnStateExit(const Ref<Animator>& animator, const AnimatorStateInfo& state) = 0;

  Event<Ref<Animator>, AnimatorStateInfo> OnStateEnterEvent;
  Event<Ref<Animator>, AnimatorStateInfo> OnStateExitEvent;
};

class AnimationBehaviourAdapter : public Component, public IAnimationBehaviourAdapter {
public:
  void OnStateEnter(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    OnStateEnterEvent.Invoke(animator, state);
  }
  void OnStateExit(const Ref<Animator>& animator, const AnimatorStateInfo& state) override {
    OnStateExitEvent.Invoke(animator, state);
  }

  STORED(AnimationBehaviourAdapter, Component);
};

// Also names the object that states switch on and off, and passes on their plain signal.
class SimpleAnimatorAdapter final : public AnimationBehaviourAdapter {
public:
  Ref<SceneObject> TargetGameObject() const;
  void RaiseEvent() const { ActionEvent.Invoke(); }

  Event<> ActionEvent;

private:
  Weak<SceneObject> _targetGameObject;

  STORED(SimpleAnimatorAdapter, AnimationBehaviourAdapter, _targetGameObject);
};

// Calls back whenever the animator enters its graph.
class AnimationStateBehaviour final : public AnimatorBehaviour {
public:
  void Initialize(Action onStateMachineEnter) { _onStateMachineEnter = std::move(onStateMachineEnter); }
  void Dispose() { _onStateMachineEnter = nullptr; }

  void OnStateMachineEnter(const Ref<Animator>&, const std::string&) override;

private:
  Action _onStateMachineEnter;

  STORED(AnimationStateBehaviour, Object);
};

// An effect that removes itself: its clip ends with the event "DestroyGameObject".
class AnimatorEffect final : public Component {
public:
  void DestroyGameObject();

  STORED(AnimatorEffect, Component);
};

}  // namespace Tidewell
