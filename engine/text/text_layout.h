#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "base/math/affine.h"
#include "engine/render/picture.h"
#include "engine/text/text_style.h"

namespace Tidewell {

class Painter;
struct Paint;
struct TextGlyph;

// A text set in a box. It never changes: keep it while text, style and box size stay the same, for it holds the
// pixels. Fade or tint it through the paint. Positions count from the lower left corner of the box.
class TextLayout final : private Picture {
public:
  static constexpr float AnyWidth = std::numeric_limits<float>::infinity();

  TextLayout(std::string_view text, const TextStyle& style, Vector2 boxSize);
  ~TextLayout() override;

  // The box that the text needs at its full font size, when it may be `width` wide. An empty text needs none.
  static Vector2 PreferredSize(std::string_view text, const TextStyle& style, float width = AnyWidth);

  bool IsFor(std::string_view text, const TextStyle& style, Vector2 boxSize) const;

  float FontSize() const { return _fontSize; }  // After shrinking.
  int LineCount() const { return static_cast<int>(_lines.size()); }
  const Rect& Bounds() const { return _bounds; }
  bool Overflows() const;

  // The text as it is read, without its tags; and the part of it that one line holds.
  std::string PlainText() const;
  std::string LineText(int line) const;

  // The line, of no width, before the character of that index; and the index nearest to a point.
  Rect CaretRect(size_t index) const;
  size_t CaretIndexAt(Vector2 point) const;

  // `boxCorner` is where the lower left corner of the box lies in the space of `pose`.
  void Draw(Painter& painter, const Affine& pose, Vector2 boxCorner, const Paint& paint) const;

private:
  struct Line {
    size_t First = 0;
    size_t End = 0;
    float Width = 0;  // In ems, without the spaces at its end.
    bool SplitsWord = false;
  };

  Line NextLine(size_t first, float width) const;
  std::vector<Line> Wrap(float width) const;
  void SetLines(float fontSize);
  void ShrinkToFit();
  float LineHeight() const;
  Vector2 LineOrigin(size_t line) const;
  Rect InkBounds() const;
  Bitmap Rasterise(Vector2Int size) const override;

  std::string _text;
  TextStyle _style;
  Vector2 _boxSize;
  std::vector<TextGlyph> _glyphs;
  std::vector<Line> _lines;
  float _fontSize = 0;
  Rect _bounds;
};

}  // namespace Tidewell
