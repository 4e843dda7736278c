#pragma once

#include <string>

#include "engine/scene/component.h"

namespace Tidewell {

// The settings of a picture filter as a template gives them, for whatever draws with filters. The game itself draws
// none of them.
class FilterEffect final : public Component {
public:
  std::string elementType = "animation";
  std::string filterType = "Colorize";
  float contrast = 0;
  float brightness = 0;
  float saturation = 0;
  float hue = 0;
  std::string matrixString;
  std::string tintColor;
  float tintAmount = 0;
  float blur = 0;
  float alpha = 0;
  std::string color;
  float blurX = 0;
  float blurY = 0;
  float distance = 4;
  float angle = 0.785f;
  float quality = 0;
  bool redrawEveryFrame = false;

  STORED(FilterEffect, Component, elementType, filterType, contrast, brightness, saturation, hue, matrixString,
         tintColor, tintAmount, blur, alpha, color, blurX, blurY, distance, angle, quality, redrawEveryFrame);
};

}  // namespace Tidewell
