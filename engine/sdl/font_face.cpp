/*
 * Measures and draws the glyphs of one font file through SDL_ttf, which needs a separately opened
 * font for each pixel size. Sizes opens them on demand and keeps them until the face goes.
 * Measures come from one large size and are divided back into ems, while Render uses the size
 * asked for and gives its place in ems too.
 */
#include "engine/sdl/font_face.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>

#include "engine/sdl/surfaces.h"

namespace Tidewell {
namespace {

// The library rounds its measures to pixels, so they are taken at a size where that does not matter.
constexpr int MeasuringSize = 1000;
constexpr SDL_Color WhiteInk{255, 255, 255, 255};

}  // namespace

struct FontFace::Sizes {
  TTF_Font* At(int pixelsPerEm) {
    // The lookup adds an empty entry for a new size; if opening fails it stays null, so the next
    // call tries again.
    auto& font = Fonts[pixelsPerEm];
    if (!font) {
      font.reset(TTF_OpenFont(Path.c_str(), pixelsPerEm));
      if (!font) ThrowSdlError("Cannot open the font " + Path);
      TTF_SetFontHinting(font.get(), TTF_HINTING_NONE);
    }
    return font.get();
  }

  std::string Path;
  std::map<int, std::unique_ptr<TTF_Font, SdlDeleter<TTF_CloseFont>>> Fonts;
};

FontFace::FontFace(std::string path) : _sizes(std::make_unique<Sizes>(Sizes{std::move(path)})) {
  if (TTF_Init() != 0) ThrowSdlError("Cannot start the font library");
}

FontFace::~FontFace() {
  // The fonts must be closed while the library still runs, so they go before TTF_Quit.
  _sizes.reset();
  TTF_Quit();
}

bool FontFace::Has(char32_t character) { return TTF_GlyphIsProvided32(_sizes->At(MeasuringSize), character) != 0; }

float FontFace::Advance(char32_t character) {
  int advance = 0;
  TTF_GlyphMetrics32(_sizes->At(MeasuringSize), character, nullptr, nullptr, nullptr, nullptr, &advance);
  return static_cast<float>(advance) / MeasuringSize;
}

float FontFace::Kerning(char32_t left, char32_t right) {
  return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_sizes->At(MeasuringSize), left, right)) / MeasuringSize;
}

GlyphImage FontFace::Render(char32_t character, int pixelsPerEm, int outline) {
  TTF_Font* const font = _sizes->At(pixelsPerEm);
  int left = 0;
  int top = 0;
  // The outline is a lasting setting of a font that calls share, so it is cleared to measure the
  // bare glyph.
  TTF_SetFontOutline(font, 0);
  TTF_GlyphMetrics32(font, character, &left, nullptr, nullptr, &top, nullptr);
  // The surface is a whole line, grown by whatever reaches beyond it and then by the outline.
  const Vector2 corner{static_cast<float>(std::min(left, 0) - outline),
                       static_cast<float>(-std::max(top, TTF_FontAscent(font)) - outline)};
  TTF_SetFontOutline(font, outline);
  const SurfacePointer surface(TTF_RenderGlyph32_Blended(font, character, WhiteInk));
  if (!surface) return {};
  Bitmap pixels = BitmapOf(*surface, Alpha::Straight);
  // With an outline of 3, a left of -2 and an ascent of 40 above a lower top, the corner is (-5,
  // -43); at 50 pixels per em that is (-0.1, -0.86).
  const Rect place = Rect::FromMinMax(corner / pixelsPerEm, (corner + pixels.Area().Size()) / pixelsPerEm);
  return {std::move(pixels), place};
}

Bitmap FontFace::RenderEmoji(const std::string& emoji) {
  const SurfacePointer surface(TTF_RenderUTF8_Blended(_sizes->At(MeasuringSize), emoji.c_str(), WhiteInk));
  return surface ? BitmapOf(*surface, Alpha::Premultiplied) : Bitmap();
}

}  // namespace Tidewell
