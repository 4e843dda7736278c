/*
 * Looks up a material's numbers by name and works out its grey amount from them.
 */
#include "engine/render/material.h"

#include <cmath>

#include "base/math/scalar.h"

namespace Tidewell {

REGISTER_STORED(Material);

float Material::GetFloat(const std::string& name, float fallback) const {
  const auto found = _floats.find(name);
  return found == _floats.end() ? fallback : found->second;
}

Ref<Material> Material::Copy() const {
  auto copy = New<Material>();
  copy->_shader = _shader;
  copy->_floats = _floats;
  return copy;
}

float Material::GreyAmount() const {
  if (_isDestroyed || _shader != GrayscaleShader) return 0;
  // A grayscale material without the number greys fully; 1.5 is held to 1, and NaN or infinity
  // gives 0.
  const float amount = GetFloat(std::string(EffectAmount), 1);
  return std::isfinite(amount) ? Clamp01(amount) : 0;
}

}  // namespace Tidewell
