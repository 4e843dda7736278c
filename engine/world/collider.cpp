/*
 * Keeps a register of the enabled colliders and finds those that hold a point or meet a rectangle.
 * Enabling a collider enters it under its object's id and disabling takes it out, so the two
 * queries walk the register and not the scene. They test the layer first, then the shape, which a
 * subclass describes before the offset and the owner's pose are applied.
 */
#include "engine/world/collider.h"

#include <algorithm>
#include <map>

#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/world/point_bounds.h"

namespace Tidewell {
namespace {

// The enabled colliders, by the ids of their objects.
struct ColliderOwners final : EngineModule {
  // Equal keys keep the order in which they were added, which gives colliders of one object their
  // order in the results. The pointers own nothing, so an entry has to leave in OnDisable.
  std::multimap<uint64_t, Collider2D*> Enabled;
};

auto& EnabledColliders() { return Engine::Module<ColliderOwners>().Enabled; }

}  // namespace

REGISTER_STORED(Collider2D);
REGISTER_STORED(BoxCollider2D);
REGISTER_STORED(CircleCollider2D);
REGISTER_STORED(PolygonCollider2D);

Rect Collider2D::Bounds() const {
  const Rect shape = ShapeBounds();
  // The offset is added before the pose, so it turns and scales with the owner.
  return Owner()->LocalToWorld().ApplyToRect(Rect::Around(shape.Center() + _offset, shape.Size()));
}

// Takes the point back into the owner's space by inverting the pose's two axes, with the division
// left to the end. With axes (2, 0) and (0, 4) the area is 8, and a point (2, 2) from the origin
// gives (8, 4) / 8 = (1, 0.5).
bool Collider2D::OverlapPoint(Vector2 world) const {
  const Affine& pose = Owner()->LocalToWorld();
  const float area = pose.XAxis.X * pose.YAxis.Y - pose.XAxis.Y * pose.YAxis.X;
  // Axes that are flattened onto a line have no inverse, and dividing by their area would fail.
  if (area == 0) return false;
  const Vector2 from = world - pose.Origin.XY();
  const Vector2 local{from.X * pose.YAxis.Y - from.Y * pose.YAxis.X, from.Y * pose.XAxis.X - from.X * pose.XAxis.Y};
  return ShapeContains(local / area - _offset);
}

void Collider2D::OnEnable() { EnabledColliders().emplace(Owner()->Id(), this); }

void Collider2D::OnDisable() {
  const auto [first, end] = EnabledColliders().equal_range(Owner()->Id());
  // Colliders of one object share the key, so erasing by id alone would also drop its others.
  const auto own = std::find_if(first, end, [this](const auto& entry) { return entry.second == this; });
  if (own != end) EnabledColliders().erase(own);
}

Rect PolygonCollider2D::ShapeBounds() const { return BoundsOfPoints(_points); }

// Counts the edges crossed on the way from the point towards greater X: an odd number means
// inside.
bool PolygonCollider2D::ShapeContains(Vector2 point) const {
  bool isInside = false;
  for (size_t index = 0; index < _points.size(); ++index) {
    const Vector2 from = _points[index];
    const Vector2 to = _points[(index + 1) % _points.size()];
    // Skips edges that lie wholly above or below, and level ones, so the division below never
    // meets a zero height. A corner shared by two edges going the same way counts once.
    if ((from.Y > point.Y) == (to.Y > point.Y)) continue;
    // An edge from (4, 0) to (6, 4) is crossed at X = 4 + 1 / 4 * 2 = 4.5 when the point's Y is 1.
    if (point.X < from.X + (point.Y - from.Y) / (to.Y - from.Y) * (to.X - from.X)) isInside = !isInside;
  }
  return isInside;
}

std::vector<Ref<Collider2D>> Physics2D::OverlapPoint(Vector2 world, uint32_t layerMask) {
  std::vector<Ref<Collider2D>> hits;
  for (const auto& [id, collider] : EnabledColliders())
    if ((layerMask >> (collider->Owner()->Layer() & 31) & 1) && collider->OverlapPoint(world))
      hits.emplace_back(collider);
  return hits;
}

// Compares upright boxes and not outlines, so a turned or hollow shape can be found where it has
// no substance.
std::vector<Ref<Collider2D>> Physics2D::OverlapBounds(const Rect& world, uint32_t layerMask) {
  std::vector<Ref<Collider2D>> hits;
  for (const auto& [id, collider] : EnabledColliders())
    if ((layerMask >> (collider->Owner()->Layer() & 31) & 1) && collider->Bounds().Overlaps(world))
      hits.emplace_back(collider);
  return hits;
}

}  // namespace Tidewell
