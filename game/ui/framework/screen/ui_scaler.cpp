/*
 * Scales by the tighter of the screen's short and long sides against the reference, never above 1,
 * and in the fitting modes shrinks further to hold the content.
 */
#include "game/ui/framework/screen/ui_scaler.h"

#include <algorithm>

#include "engine/render/screen.h"

namespace Tidewell {

float UIScaler::UIScale(float width, float height) {
  constexpr float FineDpi = 300;
  const float ratio =
      std::min(std::min(width, height) / ReferenceScreenWidth, std::max(width, height) / ReferenceScreenHeight);
  if (ratio >= 1) return 1;
  // A screen of 1080 by 1920 has a ratio of 0.84, which snaps to 0.75 below 300 dpi; ratios up to
  // 0.5 stay exact.
  if (ratio > 0.5f && Screen::Dpi() < FineDpi) return ratio >= 0.75f ? 0.75f : 0.5f;
  return ratio;
}

float UIScaler::UIScale(float width, float height, UIScaleModes mode) {
  const Rect screen = Screen::Area();
  const float scale = UIScale(screen.Width, screen.Height);
  if (mode == UIScaleModes::ScaleAsUIAndFitVerticalToScreen) return std::min(scale, screen.Height / height);
  if (mode == UIScaleModes::ScaleAsUIAndFitToScreen)
    return std::min({scale, screen.Width / width, screen.Height / height});
  return scale;
}

}  // namespace Tidewell
