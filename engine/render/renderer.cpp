/*
 * Enters renderers in the shared RenderState while they are enabled, and marks cached groups as
 * out of date when a parent or a sorting group changes.
 */
#include "engine/render/renderer.h"

#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/render_state.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(Renderer);
REGISTER_STORED(SortingGroup);

Rect Renderer::Bounds() const { return Owner()->LocalToWorld().ApplyToRect(LocalBounds()); }

bool Renderer::IsVisible() const { return RenderState::Current().WasSeen(*this); }

bool Renderer::IsShownBy(const Camera& camera) const { return camera.ShowsLayer(Owner()->Layer()); }

void Renderer::OnEnable() {
  // The shared version starts at 1 and rises, so 0 does not match it and makes PlaceOf look the
  // groups up anew.
  _groupsVersion = 0;
  RenderState::Current().Add(*this);
}

void Renderer::OnDisable() { RenderState::Current().Remove(*this); }

void Renderer::OnParentChanged() { _groupsVersion = 0; }

Paint Renderer::PaintWith(Color tint) const { return {tint, _fillColor.WithAlpha(_fillPhase), _isGrey ? 1.0f : 0.0f}; }

void SortingGroup::OnEnable() { RenderState::Current().GroupsChanged(); }

void SortingGroup::OnDisable() { RenderState::Current().GroupsChanged(); }

}  // namespace Tidewell
