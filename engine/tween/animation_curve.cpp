/*
 * Interpolates between timed keys with a cubic that meets each key's value and slope. FromJson
 * fills in missing slopes, and the constructor insists on sorted times, which the binary search in
 * Evaluate relies on.
 */
#include "engine/tween/animation_curve.h"

#include <algorithm>

#include "base/diagnostics/errors.h"
#include "base/json/json.h"

namespace Tidewell {

AnimationCurve::AnimationCurve(std::vector<Key> keys) : _keys(std::move(keys)) {
  if (!std::ranges::is_sorted(_keys, {}, &Key::Time)) throw FormatError("the keys are not in the order of their times");
}

AnimationCurve AnimationCurve::FromJson(const Json& json) {
  const auto rows = json.As<std::vector<std::vector<float>>>();
  if (std::ranges::any_of(rows, [](const auto& row) { return row.size() < 2 || row.size() > 4; }))
    throw FormatError("a key is a time, a value and up to two slopes");

  std::vector<Key> keys;
  for (size_t index = 0; index < rows.size(); ++index) {
    const auto& row = rows[index];
    const auto& before = rows[index == 0 ? 0 : index - 1];
    const auto& after = rows[std::min(index + 1, rows.size() - 1)];
    // The slope between the two neighbours; an end key stands in for its missing one. For (0, 0),
    // (1, 2) and (4, 8) the middle leans 8 / 4 = 2. Equal times give 0 instead of a division by
    // zero.
    const float lean = after[0] == before[0] ? 0 : (after[1] - before[1]) / (after[0] - before[0]);
    keys.push_back(row.size() == 2 ? Key{row[0], row[1], lean, lean} : Key{row[0], row[1], row[2], row.back()});
  }
  return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  // The first key later than `time`, so the span is above 0, and of keys with equal times the last
  // one counts.
  const auto to = std::ranges::upper_bound(_keys, time, {}, &Key::Time);
  if (to == _keys.begin()) return to->Value;
  const auto from = to - 1;
  if (to == _keys.end()) return from->Value;

  const float span = to->Time - from->Time;
  const float t = (time - from->Time) / span;
  const float bend = t * (1 - t) * span * ((1 - t) * from->OutSlope - t * to->InSlope);
  return from->Value + (to->Value - from->Value) * t * t * (3 - 2 * t) + bend;
}

}  // namespace Tidewell
