#pragma once

#include <optional>

#include "base/math/color.h"
#include "base/math/vector.h"
#include "base/object/ref.h"

namespace Tidewell {

class Sprite;

// How clips change one part of a skeleton, or one scene object, from its rest. What they leave alone is empty.
struct PartPose {
  // Added to the rest.
  std::optional<float> X, Y, Rotation;

  // Multiplied with it.
  std::optional<float> ScaleX, ScaleY, Red, Green, Blue, Alpha;

  // In place of it.
  std::optional<bool> IsActive;
  std::optional<Ref<Sprite>> Art;

  Vector3 Offset() const { return {X.value_or(0), Y.value_or(0), 0}; }
  Vector3 Turn() const { return {0, 0, Rotation.value_or(0)}; }
  Vector3 Scale() const { return {ScaleX.value_or(1), ScaleY.value_or(1), 1}; }
  Color Tint() const { return {Red.value_or(1), Green.value_or(1), Blue.value_or(1), Alpha.value_or(1)}; }
};

}  // namespace Tidewell
