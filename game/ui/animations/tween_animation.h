#pragma once

#include <functional>

#include "base/stored/asset.h"
#include "base/stored/stored.h"
#include "engine/tween/easing.h"

namespace Tidewell {

class SceneObject;

// How an object of the map leaves it.
class TweenAnimation : public Asset {
public:
  using Callback = std::function<void(const Ref<SceneObject>&)>;

  virtual void PlayForSceneObject(const Ref<SceneObject>& target, Callback onDone) const = 0;

protected:
  float _duration = 0;  // In seconds.
  Easing _ease = Easing::Linear;

  STORED(TweenAnimation, Object, _duration, _ease);
};

}  // namespace Tidewell
