#pragma once

#include <vector>

namespace Tidewell {

class Json;

// A smooth curve through keys. In content: `[[time, value], ...]`; a key may add its slope, or the slopes before and
// after it. A key without one leans along its neighbours, so two such keys make a straight line.
class AnimationCurve {
public:
  struct Key {
    float Time = 0;
    float Value = 0;
    float InSlope = 0;
    float OutSlope = 0;
  };

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Key> keys);

  static AnimationCurve Linear() { return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
  static AnimationCurve FromJson(const Json& json);

  const std::vector<Key>& Keys() const { return _keys; }

  // Level before the first key and after the last; 0 without keys.
  float Evaluate(float time) const;

private:
  std::vector<Key> _keys;
};

}  // namespace Tidewell
