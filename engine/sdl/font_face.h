#pragma once

#include <memory>
#include <string>

#include "engine/render/bitmap.h"

namespace Tidewell {

// A white glyph, or a coloured one.
struct GlyphImage {
  Bitmap Pixels;
  Rect Place;  // In ems from the pen on the baseline; Y points down.
};

// One font file, opened at first use. Lengths are in ems.
class FontFace {
public:
  explicit FontFace(std::string path);
  ~FontFace();

  bool Has(char32_t character);
  float Advance(char32_t character);
  float Kerning(char32_t left, char32_t right);

  // With an outline, of that many pixels, only the outline is drawn.
  GlyphImage Render(char32_t character, int pixelsPerEm, int outline);

  // For a font of colour bitmaps: the picture of one emoji, which may be several characters.
  Bitmap RenderEmoji(const std::string& emoji);

private:
  struct Sizes;

  std::unique_ptr<Sizes> _sizes;
};

}  // namespace Tidewell
