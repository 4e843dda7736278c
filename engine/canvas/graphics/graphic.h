#pragma once

#include "base/math/color.h"
#include "engine/scene/component.h"

namespace Tidewell {

class Material;
class Painter;
struct Paint;

// Something that a canvas draws in its object's rectangle, and that the pointer can hit there.
class Graphic : public Component {
public:
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  bool IsGrey() const { return _isGrey; }
  void SetGrey(bool isGrey) { _isGrey = isGrey; }

  // Null draws the art as it is.
  const Ref<Material>& GetMaterial() const { return _material; }
  void SetMaterial(Ref<Material> material) { _material = std::move(material); }
  bool IsRaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool isTarget) { _raycastTarget = isTarget; }

  // `alpha` is what the canvas groups above it leave.
  virtual void Draw(Painter& painter, float alpha) const = 0;

protected:
  explicit Graphic(bool isRaycastTarget = true) : _raycastTarget(isRaycastTarget) {}

  // The colour, shaded as the control that this graphic belongs to asks.
  Paint PaintWith(Color color, float alpha) const;

private:
  Color _color;
  bool _isGrey = false;
  bool _raycastTarget;
  Ref<Material> _material;

  STORED(Graphic, Component, _color, _isGrey, _raycastTarget, _material);
};

// Draws nothing; it only catches the pointer.
class HitArea final : public Graphic {
  void Draw(Painter&, float) const override {}

  STORED(HitArea, Graphic);
};

}  // namespace Tidewell
