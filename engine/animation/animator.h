#pragma once

#include "engine/animation/clips/scene_poser.h"
#include "engine/animation/controller/animator_controller.h"

namespace Tidewell {

class Skeleton;

// Walks a graph of states, one transition a frame at most, and shows each state's clip: on the objects below it, or
// on the skeleton of its own object. Disabled, it stands still; when its object is switched off and on, it starts over.
class Animator final : public Component {
public:
  const Ref<AnimatorController>& Controller() const { return _controller; }

  // A trigger stays set until a transition uses it up.
  void SetTrigger(const std::string& name) { _parameters.SetTrigger(name); }
  void ResetTrigger(const std::string& name) { _parameters.UseUpIfTrigger(name); }
  bool GetBool(const std::string& name) const { return _parameters.Get(name) != 0; }
  void SetBool(const std::string& name, bool value) { _parameters.Set(name, value); }
  int GetInteger(const std::string& name) const { return _parameters.Get(name); }
  void SetInteger(const std::string& name, int value) { _parameters.Set(name, value); }

  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }

  // Enters the state at the next Animation stage. An unknown name is a NotFoundError.
  void Play(std::string_view state, float normalizedTime = 0);

  // Without a name before the first frame.
  AnimatorStateInfo CurrentState() const;
  float LengthOf(std::string_view state) const;

  // This animator's copy of the first such behaviour, or null.
  template <class T>
  Ref<T> GetBehaviour() {
    for (const Attached& attached : Behaviours())
      if (auto behaviour = As<T>(attached.Behaviour)) return behaviour;
    return nullptr;
  }

private:
  struct Attached {
    Ref<AnimatorBehaviour> Behaviour;
    std::optional<size_t> State;
  };

  struct Jump {
    std::optional<size_t> State;  // None: through the entry.
    float NormalizedTime = 0;
  };

  using Hook = void (AnimatorBehaviour::*)(const Ref<Animator>&, const AnimatorStateInfo&);

  void OnValidate() override;
  void OnEnable() override;
  void OnDisable() override;

  void Update();
  bool Advance(float seconds);
  std::optional<Jump> TakeTransition(bool isAtEnd);
  void Enter(Jump jump);
  size_t PickEntryState();
  void Show();
  void Tell(Hook hook);
  const std::vector<Attached>& Behaviours();
  const AnimatorState& Current() const { return _controller->States().at(_state.value()); }
  Ref<AnimationClip> ClipOf(const AnimatorState& state) const;
  Ref<Skeleton> FindSkeleton() const;

  Ref<AnimatorController> _controller;
  float _speed = 1;

  AnimatorParameters _parameters;
  std::optional<std::vector<Attached>> _behaviours;
  std::optional<Jump> _jump = Jump{std::nullopt, 0};
  std::optional<size_t> _state;
  Ref<AnimationClip> _clip;
  Ref<Skeleton> _skeleton;
  double _time = 0;
  ScenePoser _poser;

  STORED(Animator, Component, _controller, _speed);
};

}  // namespace Tidewell
