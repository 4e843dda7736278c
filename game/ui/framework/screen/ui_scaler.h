#pragma once

namespace Tidewell {

enum class UIScaleModes { None, ScaleAsUI, ScaleAsUIAndFitVerticalToScreen, ScaleAsUIAndFitToScreen };

// Scale factors for layouts made for a phone held upright.
struct UIScaler {
  static constexpr float ReferenceScreenWidth = 1280;
  static constexpr float ReferenceScreenHeight = 1920;

  // For a screen of that size; on a coarse one it snaps to steps that keep art sharp.
  static float UIScale(float width, float height);
  // For content of that size on the real screen.
  static float UIScale(float width, float height, UIScaleModes mode);
};

}  // namespace Tidewell
