#pragma once

#include <string>

#include "base/containers/ordered_map.h"
#include "base/stored/asset.h"
#include "base/stored/stored.h"

namespace Tidewell {

// How a graphic is shaded: a shader by name and the numbers it reads. The software painter knows
// `GrayscaleShader`, which greys the art by "_EffectAmount" (0 leaves it, 1 is fully grey); any other shader
// draws the art as it is. Content shares a material by its address; code that wants numbers of its own makes a Copy.
class Material final : public Asset {
public:
  static constexpr std::string_view GrayscaleShader = "UI/Grayscale";
  static constexpr std::string_view EffectAmount = "_EffectAmount";

  const std::string& Shader() const { return _shader; }
  void SetShader(std::string shader) { _shader = std::move(shader); }

  float GetFloat(const std::string& name, float fallback = 0) const;
  void SetFloat(const std::string& name, float value) { _floats[name] = value; }

  // A material of this one's shader and numbers that belongs to the caller alone.
  Ref<Material> Copy() const;

  // A destroyed material draws as no material, and is made anew by whoever owned it.
  void Destroy() { _isDestroyed = true; }
  bool IsAlive() const override { return !_isDestroyed; }

  // How far this material greys what it draws, from 0 to 1.
  float GreyAmount() const;

private:
  std::string _shader;
  OrderedMap<std::string, float> _floats;
  bool _isDestroyed = false;

  STORED(Material, Object, _shader, _floats);
};

}  // namespace Tidewell
