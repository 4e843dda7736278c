/*
 * Sets a text in its rectangle and measures it for the layout, doing either anew only when its
 * inputs differ. Layouts are built on demand and compared with the current text, style and box, so
 * a setter need not discard them.
 */
#include "engine/canvas/graphics/text_label.h"

#include <algorithm>
#include <utility>

#include "engine/render/painter.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_layout.h"

namespace Tidewell {

REGISTER_STORED(TextLabel);

void TextLabel::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  Changed();
}

void TextLabel::SetFontSize(float size) {
  if (std::exchange(_fontSize, size) != size) Changed();
}

float TextLabel::FittingFontSize() const {
  const TextStyle own = OwnStyle();
  // No shared size holds the label smaller, so the layout that is drawn already has the answer.
  if (own == Style()) return GetLayout().FontSize();
  const Vector2 box = GetRect()->Size();
  if (!_ownLayout || !_ownLayout->IsFor(_text, own, box)) _ownLayout = std::make_shared<TextLayout>(_text, own, box);
  return _ownLayout->FontSize();
}

void TextLabel::SetSharedFontSize(std::optional<float> size) {
  if (std::exchange(_sharedFontSize, size) != size) Changed();
}

void TextLabel::SetRich(bool isRich) {
  if (std::exchange(_isRich, isRich) != isRich) Changed();
}

// What it wants and how it is set hang on what changed: the layout and the watchers, as a size group, hear of it.
void TextLabel::Changed() const {
  Layout::MarkForRebuild(Owner());
  NoteChange();
}

const TextLayout& TextLabel::GetLayout() const {
  const Vector2 box = GetRect()->Size();
  if (!_layout || !_layout->IsFor(_text, Style(), box)) _layout = std::make_shared<TextLayout>(_text, Style(), box);
  return *_layout;
}

void TextLabel::Draw(Painter& painter, float alpha) const {
  if (_text.empty()) return;
  // The style already holds the text colour, so the paint is white and brings only the alpha, and
  // the control's shading.
  GetLayout().Draw(painter, Owner()->LocalToWorld(), GetRect()->LocalRect().Min(),
                   PaintWith(Color::White(), GetColor().A * alpha));
}

LayoutSize TextLabel::Measure(Axis axis) const {
  // The height depends on the wrapping, so it is measured at the current width, which must be set
  // first.
  const float width = axis == Axis::Horizontal ? TextLayout::AnyWidth : GetRect()->Size().X;
  const TextStyle style = Style();
  // Each axis has its own entry, as they measure at different widths and would otherwise displace
  // each other.
  std::optional<Measured>& last = _measured[axis == Axis::Horizontal ? 0 : 1];
  if (!last || last->Width != width || !(last->Style == style) || last->Text != _text)
    last = Measured{_text, style, width, TextLayout::PreferredSize(_text, style, width)};
  return {.Preferred = Along(last->Size, axis)};
}

// The alpha stays out of the style, so that a fade does not set the text anew.
TextStyle TextLabel::OwnStyle() const {
  return {_fontSize, _minFontSize, GetColor().WithAlpha(1), _alignment,   _wraps,
          _isRich,   _lineSpacing, _outlineWidth,           _outlineColor};
}

TextStyle TextLabel::Style() const {
  TextStyle style = OwnStyle();
  // A shared size only shrinks: with a font size of 24, 18 gives 18 but 30 leaves 24.
  if (_sharedFontSize) style.FontSize = std::min(style.FontSize, *_sharedFontSize);
  return style;
}

}  // namespace Tidewell
