#pragma once

#include "base/object/object.h"

namespace Tidewell {

// A place for a reference that is known only later, such as a popup's model for the models of its buttons.
template <class T>
struct ReferenceProvider final : public virtual Object {
  Weak<T> Value;
};

}  // namespace Tidewell
