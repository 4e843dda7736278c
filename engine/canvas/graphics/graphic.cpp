/*
 * Builds the paint for a graphic from its colour, its grey setting and the control above it.
 */
#include "engine/canvas/graphics/graphic.h"

#include "engine/canvas/controls/selectable.h"
#include "engine/render/material.h"
#include "engine/render/painter.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(Graphic);
REGISTER_STORED(HitArea);

Paint Graphic::PaintWith(Color color, float alpha) const {
  const float grey = _isGrey ? 1 : _material ? _material->GreyAmount() : 0;
  Paint paint{.Tint = color.WithAlpha(color.A * alpha), .Grey = grey};
  // Comes last, so that the control can still darken the tint or override the grey.
  if (const auto control = Owner()->GetComponentInParent<Selectable>()) control->Shade(paint);
  return paint;
}

}  // namespace Tidewell
