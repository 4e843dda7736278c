#pragma once

#include "base/events/event.h"
#include "base/math/rect.h"

namespace Tidewell {

// The surface that the game is shown on. Screen points are pixels from its lower left corner.
class Screen {
public:
  static Vector2Int Size();  // 1280x720 until a host says otherwise.
  static int Width() { return Size().X; }
  static int Height() { return Size().Y; }
  static Rect Area();
  static float Dpi();

  // What no notch or rounded corner covers.
  static Rect SafeArea();

  // The size or the safe area has changed.
  static Event<>& OnChanged();

  // For hosts and tests. A new size is safe all over.
  static void SetSize(Vector2Int size);
  static void SetSafeArea(const Rect& area);
  static void SetDpi(float dpi);
};

}  // namespace Tidewell
