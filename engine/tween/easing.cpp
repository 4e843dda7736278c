#include "engine/tween/easing.h"

#include <array>
#include <cmath>

#include "base/math/scalar.h"

namespace Tidewell {
namespace {

// Arcs that each reach a quarter of the height of the one before.
float Bounces(float t) {
  const float x = (1 - t) * 2.75f;
  const auto arc = [x](float middle, float halfWidth) { return halfWidth * halfWidth - (x - middle) * (x - middle); };
  return x < 1 ? arc(0, 1) : x < 2 ? arc(1.5f, 0.5f) : x < 2.5f ? arc(2.25f, 0.25f) : arc(2.625f, 0.125f);
}

// The "in" form of each family, in the order of Easing. The other two forms are made from it.
constexpr std::array<float (*)(float), 10> InForms = {
    [](float t) { return 1 - std::cos(t * Pi / 2); },
    [](float t) { return t * t; },
    [](float t) { return t * t * t; },
    [](float t) { return t * t * t * t; },
    [](float t) { return t * t * t * t * t; },
    [](float t) { return std::exp2(10 * (t - 1)); },
    [](float t) { return 1 - std::sqrt(1 - t * t); },
    [](float t) { return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * Pi / 0.3f); },
    [](float t) { return t * t * (t + 1.70158f * (t - 1)); },
    Bounces,
};

}  // namespace

float Eased(Easing easing, float progress) {
  if (easing == Easing::Linear || progress <= 0 || progress >= 1) return Clamp01(progress);
  const size_t index = static_cast<size_t>(easing) - 1;
  const auto in = InForms.at(index / 3);
  if (index % 3 == 0) return in(progress);
  if (index % 3 == 1) return 1 - in(1 - progress);
  return progress < 0.5f ? in(2 * progress) / 2 : 1 - in(2 - 2 * progress) / 2;
}

}  // namespace Tidewell
