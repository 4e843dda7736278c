#pragma once

#include "base/stored/stored.h"

namespace Tidewell {

class SceneObject;
class TextTarget;

// The number of new entries, shown only when there are any.
struct NoveltyBadge {
  void Show(int count) const;

  Ref<SceneObject> _marker;
  Ref<TextTarget> _count;

  STORED_RECORD(_marker, _count);
};

}  // namespace Tidewell
