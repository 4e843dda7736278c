#pragma once

#include <optional>

#include "base/math/color.h"
#include "base/stored/stored.h"

namespace Tidewell {

// A prepared look that code swaps onto a text or an image: `{ "Tint": "#d9453b" }`, `{ "IsGrey": true }`. The default
// one is the look that the template gave it.
struct GraphicMaterial {
  std::optional<Color> Tint;  // For texts only.
  bool IsGrey = false;

  STORED_RECORD(Tint, IsGrey);
};

}  // namespace Tidewell
