#pragma once

#include <vector>

#include "base/math/rect.h"
#include "engine/scene/component.h"

namespace Tidewell {

// A flat shape that Physics2D finds while it is enabled. Nothing collides: it is there to be picked.
class Collider2D : public Component {
public:
  Vector2 Offset() const { return _offset; }
  void SetOffset(Vector2 offset) { _offset = offset; }

  Rect Bounds() const;
  bool OverlapPoint(Vector2 world) const;

protected:
  void OnEnable() override;
  void OnDisable() override;

  // Both count from the offset.
  virtual Rect ShapeBounds() const = 0;
  virtual bool ShapeContains(Vector2 point) const = 0;

private:
  Vector2 _offset;

  STORED(Collider2D, Component, _offset);
};

class BoxCollider2D final : public Collider2D {
public:
  Vector2 Size() const { return _size; }
  void SetSize(Vector2 size) { _size = size; }

private:
  Rect ShapeBounds() const override { return Rect::Around({}, _size); }
  bool ShapeContains(Vector2 point) const override { return ShapeBounds().Contains(point); }

  Vector2 _size{1, 1};

  STORED(BoxCollider2D, Collider2D, _size);
};

class CircleCollider2D final : public Collider2D {
public:
  float Radius() const { return _radius; }
  void SetRadius(float radius) { _radius = radius; }

private:
  Rect ShapeBounds() const override { return Rect::Around({}, {2 * _radius, 2 * _radius}); }
  bool ShapeContains(Vector2 point) const override { return point.Length() <= _radius; }

  float _radius = 0.5f;

  STORED(CircleCollider2D, Collider2D, _radius);
};

// Any closed outline, hollow sides too.
class PolygonCollider2D final : public Collider2D {
public:
  const std::vector<Vector2>& Points() const { return _points; }
  void SetPoints(std::vector<Vector2> points) { _points = std::move(points); }

private:
  Rect ShapeBounds() const override;
  bool ShapeContains(Vector2 point) const override;

  std::vector<Vector2> _points;

  STORED(PolygonCollider2D, Collider2D, _points);
};

struct Physics2D {
  static constexpr int IgnoreRaycastLayer = 2;
  static constexpr uint32_t DefaultLayers = ~(1u << IgnoreRaycastLayer);

  // The enabled colliders that hold the point: the oldest object first, and on one object in the order of enabling.
  static std::vector<Ref<Collider2D>> OverlapPoint(Vector2 world, uint32_t layerMask = DefaultLayers);
  // Those whose bounds meet the rectangle, in the same order.
  static std::vector<Ref<Collider2D>> OverlapBounds(const Rect& world, uint32_t layerMask = DefaultLayers);
};

}  // namespace Tidewell
