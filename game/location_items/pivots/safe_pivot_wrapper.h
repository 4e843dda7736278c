/*
 * Checks on each request that the held pivot is still alive, so callers should ask again rather
 * than keep the result.
 */
#pragma once

#include <string>

#include "game/core/log/log.h"
#include "game/location_items/pivots/pivot.h"

namespace Tidewell {

// Hands out a pivot only while it exists.
class SafePivotWrapper {
public:
  SafePivotWrapper(Ref<IPivot> pivot, std::string subjectName)
      : _pivot(std::move(pivot)), _subjectName(std::move(subjectName)) {}

  Ref<IPivot> TryGetPivot() const { return Alive(_pivot) ? _pivot : nullptr; }

  // Logs the subject when the pivot is gone, then still answers null.
  Ref<IPivot> GetPivot() const {
    if (!Alive(_pivot)) Log::Error("Pivot is null or dead for " + _subjectName);
    return TryGetPivot();
  }

private:
  Ref<IPivot> _pivot;
  std::string _subjectName;
};

}  // namespace Tidewell
