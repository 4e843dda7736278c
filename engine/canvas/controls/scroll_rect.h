#pragma once

#include <optional>

#include "base/math/rect.h"
#include "engine/canvas/layout/layout.h"
#include "engine/canvas/pointer/pointer_event.h"

namespace Tidewell {

// Moves its content behind a viewport, by drag and wheel. The content glides on after a drag, and springs back from
// beyond its ends.
class ScrollRect : public Component, public IDragHandler, public IScrollHandler {
public:
  enum class Movement { Unrestricted, Elastic, Clamped };
  NESTED_ENUM_NAMES(Movement, Unrestricted, Elastic, Clamped);

  const Ref<RectTransform>& Content() const { return _content; }
  Ref<RectTransform> Viewport() const { return _viewport ? _viewport : GetRect(); }

  bool Scrolls(Axis axis) const { return axis == Axis::Horizontal ? _horizontal : _vertical; }
  void SetScrolls(Axis axis, bool scrolls) { (axis == Axis::Horizontal ? _horizontal : _vertical) = scrolls; }
  float ScrollSensitivity() const { return _scrollSensitivity; }
  void SetScrollSensitivity(float unitsPerNotch) { _scrollSensitivity = unitsPerNotch; }

  // (0, 0) shows the lower left of the content, (1, 1) the upper right.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Axis axis, float position);

  Vector2 Velocity() const { return _velocity; }
  void SetVelocity(Vector2 velocity) { _velocity = velocity; }
  void StopMovement() { _velocity = {}; }
  bool Inertia() const { return _inertia; }
  void SetInertia(bool inertia) { _inertia = inertia; }
  bool IsDragging() const { return _drag.has_value(); }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

  // With the normalised position, in any frame in which the content has moved.
  Event<Vector2> OnValueChanged;

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  struct Drag {
    int Pointer;
    Vector2 PointerStart;
    Vector2 ContentStart;
  };

  void Update();
  bool HasHiddenContent() const;
  void Glide(float seconds);
  void MoveContentTo(Vector2 position) const;
  Rect ContentBounds() const;
  Vector2 WayBack(Vector2 afterMove = {}) const;

  Ref<RectTransform> _content;
  Ref<RectTransform> _viewport;
  bool _horizontal = false;
  bool _vertical = true;
  Movement _movementType = Movement::Elastic;
  float _elasticity = 0.1f;  // Roughly the seconds that springing back takes.
  bool _inertia = true;
  float _decelerationRate = 0.135f;  // The share of the speed that is left after a second.
  float _scrollSensitivity = 60;

  std::optional<Drag> _drag;
  Vector2 _velocity;
  Vector2 _lastPosition;

  STORED(ScrollRect, Component, _content, _viewport, _horizontal, _vertical, _movementType, _elasticity, _inertia,
         _decelerationRate, _scrollSensitivity);
};

}  // namespace Tidewell
