#pragma once

#include "base/async/task.h"

namespace Tidewell {

class SceneObject;

// Shows or runs one way of dragging items, for as long as a location's interaction lasts.
class IDragSystem : public virtual Object {
public:
  // Null for a system that is no component.
  virtual Ref<SceneObject> GameObject() const = 0;
  virtual Task<> Initialize() = 0;
  virtual void Release() = 0;
};

}  // namespace Tidewell
