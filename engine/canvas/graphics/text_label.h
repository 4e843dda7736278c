#pragma once

#include <memory>
#include <optional>

#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/layout/layout.h"
#include "engine/text/text_style.h"

namespace Tidewell {

class TextLayout;

// A text in a rectangle. The pointer passes through it unless it is made a raycast target.
class TextLabel final : public Graphic, public ILayoutElement {
public:
  TextLabel() : Graphic(false) {}

  const std::string& Text() const { return _text; }
  void SetText(std::string text);

  float FontSize() const { return _fontSize; }
  void SetFontSize(float size);

  // The size to which it would shrink on its own to fit its box, at most its font size.
  float FittingFontSize() const;
  // A size that a group of labels shares; it is drawn no larger. None lets it take its own.
  void SetSharedFontSize(std::optional<float> size);
  void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
  Color OutlineColor() const { return _outlineColor; }
  void SetOutlineColor(Color color) { _outlineColor = color; }

  // Whether colour tags are read. Switch it off for whatever a player or a server wrote.
  bool IsRich() const { return _isRich; }
  void SetRich(bool isRich);

  float PreferredWidth() const { return Measure(Axis::Horizontal).Preferred; }
  float PreferredHeight() const { return Measure(Axis::Vertical).Preferred; }

  // As it is set in the rectangle now.
  const TextLayout& GetLayout() const;

  void Draw(Painter& painter, float alpha) const override;
  LayoutSize Measure(Axis axis) const override;

private:
  void Changed() const;
  TextStyle OwnStyle() const;
  TextStyle Style() const;

  std::string _text;
  float _fontSize = 24;
  float _minFontSize = 0;
  TextAlignment _alignment = TextAlignment::Center;
  bool _wraps = true;
  bool _isRich = true;
  float _lineSpacing = 1;
  float _outlineWidth = 0;
  Color _outlineColor = Color::Black();
  std::optional<float> _sharedFontSize;
  mutable std::shared_ptr<TextLayout> _layout;
  mutable std::shared_ptr<TextLayout> _ownLayout;  // Only to measure, while a shared size holds it smaller.
  // The last measure along each axis: a layout asks again for every label of a long list at each rebuild.
  struct Measured {
    std::string Text;
    TextStyle Style;
    float Width = 0;
    Vector2 Size;
  };
  mutable std::optional<Measured> _measured[2];

  STORED(TextLabel, Graphic, _text, _fontSize, _minFontSize, _alignment, _wraps, _isRich, _lineSpacing, _outlineWidth,
         _outlineColor);
};

}  // namespace Tidewell
