#pragma once

#include "base/stored/stored.h"

namespace Tidewell {

class SceneObject;
class TextTarget;

// The red badge on a button or tab with a number: new entries, or rewards that wait. It shows only when there are any.
struct CountBadge {
  void Show(int count) const;

  Ref<SceneObject> _marker;
  Ref<TextTarget> _count;

  STORED_RECORD(_marker, _count);
};

}  // namespace Tidewell
