#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/sdl/font_face.h"

namespace Tidewell {

// The game's lettering: Comfortaa Bold, a fallback for the scripts it lacks, and colour emoji. It keeps what it has
// measured and drawn for as long as the process lives; a file is opened only when a character needs it.
class Fonts {
public:
  // Of a line, in ems.
  static constexpr float LineHeight = 1.25f;
  static constexpr float Ascent = 0.98f;
  static constexpr float EmojiAdvance = 1.25f;

  static Fonts& Shared();

  // How many characters at the start of the text make one emoji; 0 when there is none.
  size_t EmojiLength(std::u32string_view text);
  bool HasEmoji(char32_t character) { return _emojiFace.Has(character); }
  const GlyphImage& Emoji(const std::string& emoji);

  bool CanShow(char32_t character);
  float Advance(char32_t character) { return LetterOf(character).Advance; }
  float Kerning(char32_t left, char32_t right);

  // Fine enough to be reduced to `pixelsPerEm`. With an `outline`, in ems, the outline alone.
  const GlyphImage& Glyph(char32_t character, float pixelsPerEm, float outline);
  void ForgetGlyphs() { _glyphs.clear(); }

private:
  struct Letter {
    FontFace* Face;
    char32_t Shown;
    float Advance;
  };

  Fonts();

  const Letter& LetterOf(char32_t character);

  FontFace _mainFace;
  FontFace _fallbackFace;
  FontFace _emojiFace;
  std::unordered_map<char32_t, Letter> _letters;
  std::map<std::pair<char32_t, char32_t>, float> _kernings;
  std::map<std::tuple<char32_t, int, int>, GlyphImage> _glyphs;
  std::map<std::string, GlyphImage> _emoji;
};

}  // namespace Tidewell
