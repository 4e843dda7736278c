#pragma once

#include <optional>
#include <vector>

#include "base/events/subscription.h"
#include "base/math/vector.h"
#include "base/stored/stored.h"

namespace Tidewell {

class SceneObject;
class SkeletonAnimation;
class Tween;
class YardAnimalView;
class YardView;

enum class AnimalState { Hungry, Producing, Ready };

struct AnimalAnimation {
  std::string Name;
  int Rate = 1;  // Its weight among those of its state.

  STORED_RECORD(Name, Rate);
};

struct AnimalAnimations {
  std::vector<AnimalAnimation> Full;
  std::vector<AnimalAnimation> Hungry;
  std::vector<AnimalAnimation> Stand;  // Between the walks of an animal that produces.
  std::string WalkUp;
  std::string WalkDown;

  STORED_RECORD(Full, Hungry, Stand, WalkUp, WalkDown);
};

// A place in a yard. Rows run down to the left, columns down to the right.
struct YardCell {
  int Row = 0;
  int Col = 0;

  bool operator==(const YardCell&) const = default;
};

// One animal's life on screen: it keeps picking something to do that suits its state. Its art faces left.
class YardAnimal final : public virtual Object {
public:
  YardAnimal(const Ref<YardView>& view, Ref<SceneObject> object, AnimalState state, YardCell cell);

  const Ref<SceneObject>& GameObject() const { return _object; }
  const Ref<YardAnimalView>& AnimalView() const { return _animalView; }  // May be null.

  // Where it stands, or is walking to.
  YardCell Cell() const { return _cell; }

  // One that is set during a step counts from the end of the step.
  AnimalState State() const { return _currentState; }
  void SetState(AnimalState state);

  // Ends its step at once.
  void SnapToCell();
  void NextAnim();

private:
  void OnConstructed() override { NextAnim(); }
  bool TryWalk();
  void OnArrived();

  Weak<YardView> _view;
  Ref<SceneObject> _object;
  Ref<YardAnimalView> _animalView;
  Ref<SkeletonAnimation> _skeletonAnimation;
  YardCell _cell;
  AnimalState _currentState;
  AnimalState _waitingState;
  Ref<Tween> _walk;  // Null while it stands.
  Subscription _animationEnd;
};

}  // namespace Tidewell
