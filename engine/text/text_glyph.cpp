/*
 * Turns UTF-8 text into one glyph per character, measured in ems, so that a layout can wrap and
 * scale it without measuring again. Each turn of the loop either strips a colour tag, which
 * changes the stack of inks, or measures an emoji or a character. Kerning goes into the glyph
 * before, so advances can simply be summed.
 */
#include "engine/text/text_glyph.h"

#include <optional>

#include "base/text/text.h"
#include "engine/text/fonts.h"

namespace Tidewell {
namespace {

constexpr std::u32string_view ColorStart = U"<color=";
constexpr std::u32string_view ColorEnd = U"</color>";

// Takes a colour tag off the start of the text. Anything else in angle brackets is ordinary text.
bool TakeColorTag(std::u32string_view& text, std::vector<Color>& inks) {
  if (text.starts_with(ColorEnd)) {
    // The first ink is the style's own and stays, so a stray closing tag vanishes without emptying
    // the stack.
    if (inks.size() > 1) inks.pop_back();
    text.remove_prefix(ColorEnd.size());
    return true;
  }
  const size_t end = text.starts_with(ColorStart) ? text.find(U'>') : text.npos;
  if (end == text.npos) return false;
  const auto ink = Color::FromHex(EncodeUtf8(text.substr(ColorStart.size(), end - ColorStart.size())));
  if (!ink) return false;
  // Alpha is scaled by the style's, not the enclosing tag's: 0.5 under a style of 0.5 gives 0.25,
  // however deep the tags nest.
  inks.push_back(ink->WithAlpha(ink->A * inks.front().A));
  text.remove_prefix(end + 1);
  return true;
}

bool IsInvisible(char32_t character) {
  return (character < U' ' && character != U'\t') || (character >= 0x200b && character <= 0x200f) ||
         (character >= 0xfe00 && character <= 0xfe0f) || character == 0xfeff;
}

bool IsLettering(const TextGlyph& glyph) { return glyph.Advance > 0 && glyph.Emoji.empty(); }

}  // namespace

std::vector<TextGlyph> ShapeText(std::string_view text, const TextStyle& style) {
  Fonts& fonts = Fonts::Shared();
  const std::u32string characters = DecodeUtf8(text);
  std::vector<TextGlyph> glyphs;
  std::vector<Color> inks{style.TextColor};
  for (std::u32string_view rest = characters; !rest.empty();) {
    if (style.IsRich && TakeColorTag(rest, inks)) continue;
    TextGlyph glyph{.Character = rest.front(), .Ink = inks.back()};
    const size_t emojiLength = fonts.EmojiLength(rest);
    if (emojiLength > 0) {
      glyph.Emoji = EncodeUtf8(rest.substr(0, emojiLength));
      glyph.Advance = Fonts::EmojiAdvance;
    } else if (!IsInvisible(glyph.Character)) {
      glyph.Advance = fonts.Advance(glyph.Character);
      // A glyph without width parts the pair; a tag between two letters does not, as it leaves no
      // glyph.
      if (!glyphs.empty() && IsLettering(glyphs.back()))
        glyphs.back().Advance += fonts.Kerning(glyphs.back().Character, glyph.Character);
    }
    glyphs.push_back(std::move(glyph));
    // An emoji of three characters gets the advances 1.25, 0 and 0, so glyph indices still count
    // characters.
    for (size_t index = 1; index < emojiLength; ++index) glyphs.push_back({.Character = rest[index]});
    rest.remove_prefix(std::max<size_t>(emojiLength, 1));
  }
  return glyphs;
}

}  // namespace Tidewell
