#pragma once

#include "base/object/object.h"

namespace Tidewell {

// Started and ended by its owner.
class IInitializable : public virtual Object {
public:
  virtual void Initialize() = 0;
  virtual void Release() = 0;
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
