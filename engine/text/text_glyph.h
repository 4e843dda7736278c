#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/text_style.h"

namespace Tidewell {

// One character of a text, tags aside. An emoji of several is drawn by its first; the others have no width.
struct TextGlyph {
  char32_t Character = 0;
  std::string Emoji;
  Color Ink;
  float Advance = 0;  // In ems, with the kerning to the next.
};

std::vector<TextGlyph> ShapeText(std::string_view text, const TextStyle& style);

}  // namespace Tidewell
