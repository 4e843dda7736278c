#pragma once

#include "base/stored/asset.h"
#include "engine/animation/clips/animation_clip.h"
#include "engine/animation/clips/stored_section.h"
#include "engine/animation/controller/animator_behaviour.h"
#include "engine/animation/controller/animator_transition.h"

namespace Tidewell {

struct AnimatorState {
  std::string Name;
  Ref<AnimationClip> OwnClip;  // Moves scene objects. Without one, the state shows a clip of the skeleton.
  std::string SkeletonClip;
  bool Loops = false;
  float Speed = 1;
  std::vector<AnimatorTransition> Transitions;
  std::vector<Ref<AnimatorBehaviour>> Behaviours;
};

// The graph of states that animators of one kind share; docs/animation.md has the format.
class AnimatorController final : public Asset {
public:
  // As a target: leave the graph and come in again.
  static constexpr std::string_view Exit = "exit";

  // The first is where an animator starts unless an entry transition is open.
  const std::vector<AnimatorState>& States() const { return _stateList; }
  size_t IndexOf(std::string_view state) const;  // Or a NotFoundError.

  const std::vector<AnimatorTransition>& EntryTransitions() const { return _fromEntry; }
  const std::vector<AnimatorTransition>& AnyStateTransitions() const { return _fromAny; }
  const std::vector<Ref<AnimatorBehaviour>>& Behaviours() const { return _behaviours; }

private:
  void ReadStates(const Json& json, StoredReader& reader);
  void ReadEntry(const Json& json, StoredReader&);
  void ReadAny(const Json& json, StoredReader&);
  void CheckTargets(const std::vector<AnimatorTransition>& transitions) const;

  std::vector<AnimatorState> _stateList;
  std::vector<AnimatorTransition> _fromEntry;
  std::vector<AnimatorTransition> _fromAny;

  StoredSection<AnimatorController> _states{this, &AnimatorController::ReadStates};
  StoredSection<AnimatorController> _entry{this, &AnimatorController::ReadEntry};
  StoredSection<AnimatorController> _any{this, &AnimatorController::ReadAny};
  std::vector<Ref<AnimatorBehaviour>> _behaviours;

  STORED(AnimatorController, Object, _states, _entry, _any, _behaviours);
};

}  // namespace Tidewell
