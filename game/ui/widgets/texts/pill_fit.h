#pragma once

#include <optional>

#include "base/object/ref.h"

namespace Tidewell {

class RectTransform;
class TextTarget;

// A countdown in a pill as wide as its time needs, never narrower than its template made it: a longer time (a German
// "23 Std. 59 Min.") widens the pill, and the element that holds it by as much, so that a row of such elements makes
// room for it rather than the time shrinking or breaking in two; without an element, the pill alone widens, out over
// what lies beside it. A shorter time gives the room back. Call `Fit` after each new text.
class PillFit {
public:
  void Fit(const Ref<TextTarget>& time, const Ref<RectTransform>& element);

private:
  std::optional<float> _pillWidth;  // as the template made them
  std::optional<float> _elementWidth;
};

}  // namespace Tidewell
