/*
 * Lays out a text in pixels, keeps that layout while its inputs stay the same, and scales it to
 * world units around the owner.
 */
#include "engine/world/world_text.h"

#include "engine/render/painter.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_layout.h"

namespace Tidewell {
namespace {

// A box of 400 by 100 pixels becomes 4 by 1 units.
constexpr Affine TextPixelsToUnits{.XAxis = {0.01f, 0, 0}, .YAxis = {0, 0.01f, 0}};

}  // namespace

REGISTER_STORED(WorldText);

Rect WorldText::LocalBounds() const {
  if (_text.empty()) return {};
  const Rect& lines = GetLayout().Bounds();
  // The layout counts from the box's corner, so half the size is taken off: lines centred on (200,
  // 50) in a box of (400, 100) come to (0, 0).
  return TextPixelsToUnits.ApplyToRect(Rect::Around(lines.Center() - _size / 2, lines.Size()));
}

void WorldText::Draw(Painter& painter) const {
  // The alpha goes into the paint while the layout's style stays opaque, so a fade needs no new
  // layout.
  const Paint paint = PaintWith(Color::White().WithAlpha(_color.A));
  GetLayout().Draw(painter, Owner()->LocalToWorld() * TextPixelsToUnits, -_size / 2, paint);
}

const TextLayout& WorldText::GetLayout() const {
  const TextStyle style{.FontSize = _fontSize,
                        .MinFontSize = _minFontSize,
                        .TextColor = _color.WithAlpha(1),
                        .Alignment = _alignment,
                        .IsRich = _richText,
                        .OutlineWidth = _outlineWidth,
                        .OutlineColor = _outlineColor};
  // A reference returned earlier ends with the layout replaced here, so don't keep it across
  // changes.
  if (!_layout || !_layout->IsFor(_text, style, _size)) _layout = std::make_shared<TextLayout>(_text, style, _size);
  return *_layout;
}

}  // namespace Tidewell
