/*
 * Setters here store a wish and mark the object for layout, and the fitter turns what all the
 * object's elements want together into its own size.
 */
#include "engine/canvas/layout/layout_element.h"

#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(LayoutElement);
REGISTER_STORED(ContentSizeFitter);

void LayoutElement::SetIgnoreLayout(bool ignores) {
  _ignoreLayout = ignores;
  Layout::MarkForRebuild(Owner());
}

void LayoutElement::SetMinSize(Vector2 size) {
  _min = size;
  Layout::MarkForRebuild(Owner());
}

void LayoutElement::SetPreferredSize(Vector2 size) {
  _preferred = size;
  Layout::MarkForRebuild(Owner());
}

void ContentSizeFitter::SetLayout(Axis axis) {
  const Fit fit = axis == Axis::Horizontal ? _horizontalFit : _verticalFit;
  if (fit == Fit::Unconstrained) return;
  // SizeOf never returns a negative size, so an object without an opinion is fitted to zero.
  const LayoutSize size = Layout::SizeOf(*Owner(), axis);
  SetOwnSize(axis, fit == Fit::MinSize ? size.Min : size.Preferred);
}

}  // namespace Tidewell
