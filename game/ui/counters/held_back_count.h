#pragma once

#include <algorithm>

namespace Tidewell {

// What a counter keeps out of sight of the pieces flying towards it. The state holds a reward before its pieces land,
// so a counter holds each piece back from its take-off to its landing and shows the stored count less what still
// flies. A piece that took off before the counter was made was never held back, and its landing adds nothing.
class HeldBackCount {
public:
  void TakeOff(int count) { _held += count; }
  void Land(int count) { _held = std::max(0, _held - count); }

  // The count to show for what the state holds now; never below nothing.
  int Shown(int stored) const { return std::max(0, stored - _held); }
  int Held() const { return _held; }

private:
  int _held = 0;
};

}  // namespace Tidewell
