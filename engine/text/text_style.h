#pragma once

#include "base/math/color.h"
#include "base/object/enum.h"

namespace Tidewell {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
ENUM_NAMES(TextAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

// How a text is set. Lengths are in the units of its box.
struct TextStyle {
  float FontSize = 24;
  float MinFontSize = 0;  // Above 0, the text shrinks as far as this to fit its box.
  Color TextColor;
  TextAlignment Alignment = TextAlignment::Center;
  bool Wraps = true;
  bool IsRich = true;  // Reads <color=#rrggbb>...</color>. Off for whatever a player or a server wrote.
  float LineSpacing = 1;
  float OutlineWidth = 0;
  Color OutlineColor = Color::Black();

  bool operator==(const TextStyle&) const = default;
};

}  // namespace Tidewell
