#include "engine/canvas/graphics/graphic.h"

#include "engine/canvas/controls/selectable.h"
#include "engine/render/painter.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(Graphic);
REGISTER_STORED(HitArea);

Paint Graphic::PaintWith(Color color, float alpha) const {
  Paint paint{.Tint = color.WithAlpha(color.A * alpha), .IsGrey = _isGrey};
  if (const auto control = Owner()->GetComponentInParent<Selectable>()) control->Shade(paint);
  return paint;
}

}  // namespace Tidewell
