/*
 * Finds the face and character that show a code point, and caches the glyphs, emoji pictures and
 * kernings made so far. LetterOf tries the main face, then the fallback, then settles for a
 * question mark; Glyph, Kerning and CanShow build on its choice. EmojiLength measures the emoji at
 * the start of a text, and Emoji draws one from its own face.
 */
#include "engine/text/fonts.h"

#include <algorithm>
#include <bit>

#include "base/text/text.h"

namespace Tidewell {
namespace {

constexpr char32_t EmojiSelector = 0xfe0f;
constexpr char32_t EmojiJoiner = 0x200d;
constexpr char32_t Keycap = 0x20e3;
constexpr char32_t FirstSymbol = 0x2190;

bool IsFlagLetter(char32_t character) { return character >= 0x1f1e6 && character <= 0x1f1ff; }

bool ModifiesEmoji(char32_t character) {
  const bool isSkinTone = character >= 0x1f3fb && character <= 0x1f3ff;
  const bool isTag = character >= 0xe0020 && character <= 0xe007f;
  return character == EmojiSelector || character == Keycap || isSkinTone || isTag;
}

}  // namespace

Fonts::Fonts()
    : _mainFace("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"),
      _fallbackFace("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"),
      _emojiFace("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf") {}

Fonts& Fonts::Shared() {
  static Fonts fonts;
  return fonts;
}

size_t Fonts::EmojiLength(std::u32string_view text) {
  if (text.empty()) return 0;
  // The selector asks for the picture even where the main face has the character. Without it, such
  // a character stays a letter, as does one below FirstSymbol, a digit for instance.
  const bool isAskedFor = text.size() > 1 && text[1] == EmojiSelector;
  if (!isAskedFor && (text[0] < FirstSymbol || _mainFace.Has(text[0]))) return 0;
  if (!HasEmoji(text[0])) return 0;

  // Two flag letters make one flag, so four in a row are two emoji, found by two calls.
  size_t length = text.size() > 1 && IsFlagLetter(text[0]) && IsFlagLetter(text[1]) ? 2 : 1;
  while (length < text.size()) {
    // A joiner takes the character after it along: man, joiner, laptop counts 1 + 2 = 3. One that
    // ends the text is left out.
    if (text[length] == EmojiJoiner && length + 1 < text.size())
      length += 2;
    else if (ModifiesEmoji(text[length]))
      ++length;
    else
      break;
  }
  return length;
}

const GlyphImage& Fonts::Emoji(const std::string& emoji) {
  if (const auto found = _emoji.find(emoji); found != _emoji.end()) return found->second;
  return _emoji[emoji] = {_emojiFace.RenderEmoji(emoji), {0, -0.95f, EmojiAdvance, EmojiAdvance * 128 / 136}};
}

bool Fonts::CanShow(char32_t character) {
  // The question mark is let through first, because LetterOf also answers it for characters that
  // no face has.
  if (character == U'?' || character == EmojiJoiner || ModifiesEmoji(character)) return true;
  return LetterOf(character).Shown != U'?' || HasEmoji(character);
}

float Fonts::Kerning(char32_t left, char32_t right) {
  const auto [entry, isNew] = _kernings.try_emplace({left, right});
  if (isNew && LetterOf(left).Face == &_mainFace && LetterOf(right).Face == &_mainFace)
    entry->second = _mainFace.Kerning(LetterOf(left).Shown, LetterOf(right).Shown);
  return entry->second;
}

const GlyphImage& Fonts::Glyph(char32_t character, float pixelsPerEm, float outline) {
  // Twice the size asked for, rounded up to a power of two from 64 to 512, so that near sizes
  // share a glyph: 20 gives 64, and 50 gives 128.
  const int size = static_cast<int>(std::bit_ceil<unsigned>(Clamp(CeilToInt(pixelsPerEm * 2), 64, 512)));
  // However thin, an outline keeps one pixel: 0.005 at size 64 rounds to 0 and is raised to 1.
  const int outlinePixels = outline > 0 ? Clamp(RoundToInt(outline * size), 1, size) : 0;
  const auto [entry, isNew] = _glyphs.try_emplace({character, size, outlinePixels});
  if (isNew) entry->second = LetterOf(character).Face->Render(LetterOf(character).Shown, size, outlinePixels);
  return entry->second;
}

const Fonts::Letter& Fonts::LetterOf(char32_t character) {
  if (const auto found = _letters.find(character); found != _letters.end()) return found->second;
  Letter letter{&_mainFace, character};
  if (IsWhiteSpace(character))
    letter.Shown = U' ';
  else if (!_mainFace.Has(character))
    letter = _fallbackFace.Has(character) ? Letter{&_fallbackFace, character} : Letter{&_mainFace, U'?'};
  // Measured on the character shown, so a replaced one is as wide as its question mark.
  letter.Advance = letter.Face->Advance(letter.Shown);
  return _letters[character] = letter;
}

}  // namespace Tidewell
