#pragma once

#include <string>

#include "base/stored/stored.h"

namespace Tidewell {

class Animator;

// A state of an animator at one moment.
struct AnimatorStateInfo {
  std::string Name;
  float Length = 0;
  float NormalizedTime = 0;  // Whole play-throughs, plus the share of the present one.

  bool IsName(std::string_view name) const { return Name == name; }
};

// Code that a controller hangs on one state, or on all of them. Every animator has copies of its own.
class AnimatorBehaviour : public virtual Object {
public:
  virtual void OnStateEnter(const Ref<Animator>&, const AnimatorStateInfo&) {}
  virtual void OnStateUpdate(const Ref<Animator>&, const AnimatorStateInfo&) {}
  virtual void OnStateExit(const Ref<Animator>&, const AnimatorStateInfo&) {}

  // For the controller's own behaviours: the animator starts, or has left through "exit", and is about to pick a state.
  virtual void OnStateMachineEnter(const Ref<Animator>&, const std::string& /*controllerName*/) {}
};

}  // namespace Tidewell
