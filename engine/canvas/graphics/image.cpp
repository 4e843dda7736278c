/*
 * Draws a sprite or a plain area, as far as its fill amount lets it show, and tells the layout
 * what size it would like. ShownSprite picks the sprite for drawing and measuring alike, so both
 * setters mark the layout for a rebuild.
 */
#include "engine/canvas/graphics/image.h"

#include <algorithm>

#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

Rect FittedInto(const Rect& area, Vector2 size) {
  // The smaller scale wins, so nothing sticks out: a 50 by 50 sprite in a 200 by 100 area is
  // scaled by 2, to 100 by 100, and centred.
  return Rect::Around(area.Center(), size * std::min(area.Width / size.X, area.Height / size.Y));
}

}  // namespace

REGISTER_STORED(Image);

void Image::SetSprite(Ref<Sprite> sprite) {
  _sprite = std::move(sprite);
  Layout::MarkForRebuild(Owner());
}

void Image::SetOverrideSprite(Ref<Sprite> sprite) {
  _overrideSprite = std::move(sprite);
  Layout::MarkForRebuild(Owner());
}

// The comparison is false for NaN too, which therefore becomes 0.
void Image::SetFillAmount(float amount) { _fillAmount = amount > 0 ? Clamp01(amount) : 0; }

void Image::SetNativeSize() const {
  if (ShownSprite()) GetRect()->SetSize(ShownSprite()->Size());
}

void Image::Draw(Painter& painter, float alpha) const {
  if (_fillAmount <= 0) return;
  const Ref<Sprite>& sprite = ShownSprite();
  const Affine& pose = Owner()->LocalToWorld();
  const Paint paint = PaintWith(GetColor(), alpha);
  const Rect area =
      sprite && _preserveAspect ? FittedInto(GetRect()->LocalRect(), sprite->Size()) : GetRect()->LocalRect();
  // An area 200 wide, filled horizontally by 0.25, gives a filled part 50 wide from its left edge.
  const Vector2 part = _fillMethod == FillMethod::Vertical ? Vector2{1, _fillAmount} : Vector2{_fillAmount, 1};
  const Rect filled = Rect::FromMinMax(area.Min(), area.Min() + area.Size() * part);

  if (!sprite)
    painter.FillRect(pose, filled, paint.Tint);
  else if (_fillMethod == FillMethod::Radial)
    painter.DrawSector(*sprite, pose, area, _fillAmount, paint);
  else if (sprite->HasBorder())
    painter.DrawSliced(*sprite, pose, filled, paint, _borderScale);
  else
    painter.Draw(*sprite, pose, area, paint, Rect::FromMinMax({}, part));
}

// A sliced image is a background: it takes the size of whatever lies on it.
LayoutSize Image::Measure(Axis axis) const {
  const Ref<Sprite>& sprite = ShownSprite();
  return sprite && !sprite->HasBorder() ? LayoutSize{.Preferred = Along(sprite->Size(), axis)} : LayoutSize{};
}

}  // namespace Tidewell
