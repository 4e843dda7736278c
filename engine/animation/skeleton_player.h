#pragma once

#include "engine/animation/skeleton/animation_state.h"

namespace Tidewell {

// What the skeleton components of the world and of the canvas have in common: a state that starts with the clip
// named in the template and moves on in game time while the component is enabled.
class SkeletonPlayer : public virtual Object {
public:
  // Both are there from the first time they are asked for, on an inactive object too; null while there is no data.
  virtual const Ref<Skeleton>& GetSkeleton() const = 0;
  const Ref<AnimationState>& State();

  // What plays on track 0. Setting another name plays it, looping as the template says; an empty one clears the track.
  std::string AnimationName();
  void SetAnimationName(const std::string& name);
  void SetLoop(bool loops) { _loop = loops; }

protected:
  Subscription Run();
  // After a change of the skeleton: the next State starts afresh.
  void ResetState() { _state = nullptr; }

  std::string _animation;
  bool _loop = true;
  float _timeScale = 1;

private:
  void Update();
  void OnClipEvent(const std::string& method);

  Ref<AnimationState> _state;
};

}  // namespace Tidewell
