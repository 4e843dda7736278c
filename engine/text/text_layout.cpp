/*
 * Breaks shaped text into lines, places them in a box and draws them into a bitmap. The
 * constructor shapes the text once; SetLines then wraps it and finds its bounds, and ShrinkToFit
 * repeats that at smaller sizes. Line widths and advances stay in ems until they are multiplied by
 * _fontSize, so a new size needs no new shaping. Carets and drawing both walk a line from its
 * LineOrigin, with y upward in the box and downward in the bitmap.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "base/text/text.h"
#include "engine/render/painter.h"
#include "engine/text/fonts.h"
#include "engine/text/text_glyph.h"

namespace Tidewell {
namespace {

// A box of just the preferred size must hold the text, whatever was rounded on the way.
constexpr float FitTolerance = 0.05f;
constexpr float ShrinkFactor = 0.97f;

// How far accents and tails may reach out of their line, in ems.
constexpr float InkOverhang = 0.15f;

// The two no-break spaces hold their neighbours together, and so count towards a line's width like
// letters.
bool IsBreakingSpace(char32_t character) { return IsWhiteSpace(character) && character != 0xa0 && character != 0x202f; }

// Chinese and Japanese are written without spaces, and wrap between any two signs.
bool StandsAlone(const TextGlyph& glyph) {
  return !glyph.Emoji.empty() || (glyph.Character >= 0x3040 && glyph.Character <= 0x9fff);
}

bool MayBreakBetween(const TextGlyph& before, const TextGlyph& after) {
  // A hyphen breaks only before a letter, which keeps "3-4" whole. The last test looks at the
  // later glyph alone: a Latin letter right after a Chinese sign stays with it.
  return IsBreakingSpace(before.Character) || (before.Character == U'-' && IsLetter(after.Character)) ||
         StandsAlone(after);
}

// The shares of the spare room that lie left of and above the text.
Vector2 SharesOf(TextAlignment alignment) {
  // The enum runs row by row, three to a row: Right is 5, so column 2 and row 1, which gives the
  // shares 1 and 0.5.
  const int index = static_cast<int>(alignment);
  return Vector2{static_cast<float>(index % 3), static_cast<float>(index / 3)} / 2;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, Vector2 boxSize)
    : _text(text), _style(style), _boxSize(boxSize), _glyphs(ShapeText(text, style)) {
  SetLines(style.FontSize);
  if (style.MinFontSize > 0) ShrinkToFit();
}

// Defined here because destroying the vector needs the complete TextGlyph, which the header only
// declares.
TextLayout::~TextLayout() = default;

Vector2 TextLayout::PreferredSize(std::string_view text, const TextStyle& style, float width) {
  if (text.empty()) return {};
  TextStyle fullSize = style;
  // The box below has no height, so with shrinking left on the text would always go down to its
  // smallest size.
  fullSize.MinFontSize = 0;
  // The width is kept finite, since an infinite box times a share of 0 would put NaN into the
  // bounds.
  return TextLayout(text, fullSize, {std::min(width, 1e9f), 0}).Bounds().Size();
}

bool TextLayout::IsFor(std::string_view text, const TextStyle& style, Vector2 boxSize) const {
  return _boxSize == boxSize && _style == style && _text == text;
}

bool TextLayout::Overflows() const {
  return !_glyphs.empty() && (_bounds.Width > _boxSize.X + FitTolerance || _bounds.Height > _boxSize.Y + FitTolerance);
}

std::string TextLayout::PlainText() const {
  std::u32string characters;
  for (const TextGlyph& glyph : _glyphs) characters += glyph.Character;
  return EncodeUtf8(characters);
}

std::string TextLayout::LineText(int line) const {
  std::u32string characters;
  // The line includes the spaces or the newline that end it. A line out of range throws.
  for (size_t index = _lines.at(line).First; index < _lines.at(line).End; ++index)
    characters += _glyphs[index].Character;
  return EncodeUtf8(characters);
}

Rect TextLayout::CaretRect(size_t index) const {
  // An index at a line's End belongs to the start of the next line: in "ab" and "cd" parted by a
  // newline, 3 is before the c. An index past the text lands after the last glyph.
  size_t line = 0;
  while (line + 1 < _lines.size() && index >= _lines[line].End) ++line;
  Vector2 pen = LineOrigin(line);
  for (size_t before = _lines[line].First; before < std::min(index, _glyphs.size()); ++before)
    pen.X += _glyphs[before].Advance * _fontSize;
  // The pen is on the baseline; the caret reaches 0.27 em below it and is 1.25 em high, whatever
  // the line spacing.
  return {pen.X, pen.Y - (Fonts::LineHeight - Fonts::Ascent) * _fontSize, 0, Fonts::LineHeight * _fontSize};
}

size_t TextLayout::CaretIndexAt(Vector2 point) const {
  const int row = Clamp(FloorToInt((_bounds.Max().Y - point.Y) / LineHeight()), 0, LineCount() - 1);
  const Line& line = _lines.at(row);
  float pen = LineOrigin(row).X;
  for (size_t index = line.First; index < line.End; ++index) {
    const float advance = _glyphs[index].Advance * _fontSize;
    // The left half of a glyph gives its own index, the right half the next. Glyphs without width
    // are passed over, so a point on a long emoji finds its first character.
    if (advance > 0 && point.X < pen + advance / 2) return index;
    pen += advance;
  }
  // End would already be the start of the next row, so right of a wrapped line the caret stays
  // before its last character.
  return row + 1 < LineCount() ? line.End - 1 : line.End;
}

void TextLayout::Draw(Painter& painter, const Affine& pose, Vector2 boxCorner, const Paint& paint) const {
  const Rect ink = InkBounds();
  // The painter gets the ink's rectangle, not the text's bounds, because Rasterise stretches its
  // bitmap over exactly that.
  if (!_glyphs.empty())
    painter.Draw(*this, pose, {boxCorner.X + ink.X, boxCorner.Y + ink.Y, ink.Width, ink.Height}, paint);
}

// Takes glyphs until one that shows passes the width, then goes back to the last break. With
// advances of 0.5 and a width of 2, "ab cd" reaches 2.5 at the d and returns "ab " with a Width of
// 1, since spaces move the pen but not the Width.
TextLayout::Line TextLayout::NextLine(size_t first, float width) const {
  Line line{first, first};
  Line toLastBreak = line;
  for (float pen = 0; line.End < _glyphs.size();) {
    const TextGlyph& glyph = _glyphs[line.End];
    pen += glyph.Advance;
    if (glyph.Advance > 0 && !IsBreakingSpace(glyph.Character)) {
      if (line.Width > 0 && MayBreakBetween(_glyphs[line.End - 1], glyph)) toLastBreak = line;
      // The first glyph that shows is accepted however wide it is. Otherwise a narrow box would
      // yield an empty line, and Wrap would never get to the end.
      if (line.Width > 0 && pen > width)
        return toLastBreak.End > first ? toLastBreak : Line{first, line.End, line.Width, true};
      line.Width = pen;
    }
    ++line.End;
    if (glyph.Character == U'\n') break;
  }
  return line;
}

std::vector<TextLayout::Line> TextLayout::Wrap(float width) const {
  // An empty text still gives one empty line, so _lines always has a longest line and a row for
  // the caret.
  std::vector<Line> lines{NextLine(0, width)};
  while (lines.back().End < _glyphs.size()) lines.push_back(NextLine(lines.back().End, width));
  // A newline belongs to the line it ends, so one at the end of the text needs an empty line after
  // it for the caret.
  if (!_glyphs.empty() && _glyphs.back().Character == U'\n') lines.push_back({_glyphs.size(), _glyphs.size()});
  return lines;
}

void TextLayout::SetLines(float fontSize) {
  _fontSize = fontSize;
  // The box is converted to ems: 200 wide at size 20 makes 10.0025 with the tolerance.
  const float width = _style.Wraps ? (_boxSize.X + FitTolerance) / fontSize : AnyWidth;
  _lines = Wrap(width);
  // A centred text evens out its lines, so that none leaves a word alone under or over the others. Of the widths from
  // the narrowest that keeps as many lines, none of them splitting a word that the full width kept whole, to the full
  // one, it takes the wrapping whose lines fall least short of its longest.
  if (SharesOf(_style.Alignment).X == 0.5f && _style.Wraps && _lines.size() > 1) {
    const auto splits = [](const std::vector<Line>& lines) { return std::ranges::count_if(lines, &Line::SplitsWord); };
    const auto fits = [&](const std::vector<Line>& lines) {
      return lines.size() <= _lines.size() && splits(lines) <= splits(_lines);
    };
    const auto shortfall = [](const std::vector<Line>& lines) {
      const float longest = std::ranges::max(lines, {}, &Line::Width).Width;
      float sum = 0;
      // Squares punish one very short line: widths of 10 and 2 cost 64, widths of 7 and 5 cost 4.
      for (const Line& line : lines) sum += (longest - line.Width) * (longest - line.Width);
      return sum;
    };
    const float full = std::ranges::max(_lines, {}, &Line::Width).Width;
    float low = 0;
    float high = full;
    // Halves the range twelve times, down to 1/4096 of the full width. `high` moves only to a
    // width that was tried and fits.
    for (int step = 0; step < 12; ++step)
      if (const float middle = (low + high) / 2; fits(Wrap(middle)))
        high = middle;
      else
        low = middle;
    constexpr int Tries = 12;
    std::vector<Line> best = Wrap(high);
    // The last step is the full width itself. On a tie the narrower wrapping stays, as only a
    // smaller shortfall replaces it.
    for (int step = 1; step <= Tries; ++step)
      if (std::vector<Line> lines = Wrap(high + (full - high) * step / Tries);
          fits(lines) && shortfall(lines) < shortfall(best))
        best = std::move(lines);
    // Replaced only now, because `fits` compares every attempt with the first wrapping in _lines.
    _lines = std::move(best);
  }

  // Line spacing counts between lines, not after the last: three lines at size 20 and spacing 1.2
  // are 2 * 30 + 25 = 85 high.
  const Vector2 size{std::ranges::max(_lines, {}, &Line::Width).Width * fontSize,
                     (LineCount() - 1) * LineHeight() + Fonts::LineHeight * fontSize};
  const Vector2 shares = SharesOf(_style.Alignment);
  // The share is of the room above and y grows upward, hence 1 minus it for the room below. Text
  // larger than its box has negative room, and a centred one sticks out equally on both sides.
  _bounds = {(_boxSize.X - size.X) * shares.X, (_boxSize.Y - size.Y) * (1 - shares.Y), size.X, size.Y};
}

void TextLayout::ShrinkToFit() {
  // Each round wraps anew at 97% of the size, 24 to 23.28 and so on, and stops exactly at the
  // minimum even if the text still overflows. A split word counts as not fitting, even where the
  // box has room.
  while (_fontSize > _style.MinFontSize && (Overflows() || std::ranges::any_of(_lines, &Line::SplitsWord)))
    SetLines(std::max(_fontSize * ShrinkFactor, _style.MinFontSize));
}

float TextLayout::LineHeight() const { return Fonts::LineHeight * _style.LineSpacing * _fontSize; }

// Where the line's baseline starts.
Vector2 TextLayout::LineOrigin(size_t line) const {
  // Each line is aligned in the box by its own width: 100 wide in a box of 200, centred, it starts
  // at 50.
  return {(_boxSize.X - _lines.at(line).Width * _fontSize) * SharesOf(_style.Alignment).X,
          _bounds.Max().Y - Fonts::Ascent * _fontSize - line * LineHeight()};
}

Rect TextLayout::InkBounds() const {
  // Doubled, since the margin is needed on both sides.
  const float margin = 2 * (_style.OutlineWidth + InkOverhang * _fontSize);
  return Rect::Around(_bounds.Center(), _bounds.Size() + Vector2{margin, margin});
}

Bitmap TextLayout::Rasterise(Vector2Int size) const {
  Bitmap bitmap(size);
  const Rect ink = InkBounds();
  const Vector2 scale{size.X / ink.Width, size.Y / ink.Height};
  const Vector2 em = scale * _fontSize;
  const auto stamp = [&](const GlyphImage& image, Vector2 pen, Color color) {
    bitmap.Stamp(image.Pixels, Rect::FromMinMax(pen + image.Place.Min() * em, pen + image.Place.Max() * em), color);
  };
  const auto forEachGlyph = [&](const auto& draw) {
    for (size_t line = 0; line < _lines.size(); ++line) {
      const Vector2 origin = LineOrigin(line);
      // Baselines are rounded to whole pixel rows, so every line meets the pixel grid alike; x
      // keeps its fractions.
      Vector2 pen{(origin.X - ink.X) * scale.X, std::round((ink.Max().Y - origin.Y) * scale.Y)};
      for (size_t index = _lines[line].First; index < _lines[line].End; ++index) {
        const TextGlyph& glyph = _glyphs[index];
        if (glyph.Advance > 0 && !IsWhiteSpace(glyph.Character)) draw(glyph, pen);
        pen.X += glyph.Advance * em.X;
      }
    }
  };

  Fonts& fonts = Fonts::Shared();
  // All outlines come before all letters, so that no outline covers the letter before it.
  forEachGlyph([&](const TextGlyph& glyph, Vector2 pen) {
    if (_style.OutlineWidth <= 0 || !glyph.Emoji.empty()) return;
    const Color color = _style.OutlineColor.WithAlpha(_style.OutlineColor.A * glyph.Ink.A);
    // Divided by the style's full size, so the outline shrinks with the text: 2 at size 24 becomes
    // 1 at size 12.
    stamp(fonts.Glyph(glyph.Character, em.Y, _style.OutlineWidth / _style.FontSize), pen, color);
  });
  // Emoji are stamped in white to keep their own colours; of the ink they take only the alpha.
  forEachGlyph([&](const TextGlyph& glyph, Vector2 pen) {
    if (glyph.Emoji.empty())
      stamp(fonts.Glyph(glyph.Character, em.Y, 0), pen, glyph.Ink);
    else
      stamp(fonts.Emoji(glyph.Emoji), pen, Color::White().WithAlpha(glyph.Ink.A));
  });
  return bitmap;
}

}  // namespace Tidewell
