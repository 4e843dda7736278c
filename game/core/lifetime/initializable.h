#pragma once

#include "base/object/object.h"

namespace Tidewell {

class SceneObject;

// Something that its owner starts and ends.
class IInitializable : public virtual Object {
public:
  virtual void Initialize() = 0;
  virtual void Release() = 0;

protected:
  // For a container: every other IInitializable on and below `root`, inactive ones too, in the order of the tree.
  void InitializeOthersBelow(const SceneObject& root) const;
  void ReleaseOthersBelow(const SceneObject& root) const;
};

namespace InitializableExtensions {

template <class Items>
void Initialize(const Items& items) {
  for (const auto& item : items) item->Initialize();
}

// Skips those that are missing.
template <class Items>
void Release(const Items& items) {
  for (const auto& item : items)
    if (item) item->Release();
}

}  // namespace InitializableExtensions
}  // namespace Tidewell
