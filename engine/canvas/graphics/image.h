#pragma once

#include "engine/canvas/graphics/graphic.h"
#include "engine/canvas/layout/layout.h"

namespace Tidewell {

class Sprite;

enum class FillMethod { Horizontal, Vertical, Radial };
ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial);

// A sprite in a rectangle, nine-sliced when it has a border. Without a sprite it is a plain area of its colour.
class Image final : public Graphic, public ILayoutElement {
public:
  const Ref<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(Ref<Sprite> sprite);

  // Shown instead of the sprite, until it is set to null.
  const Ref<Sprite>& ShownSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }
  void SetOverrideSprite(Ref<Sprite> sprite);

  // How much shows, from the left, from the bottom, or clockwise from the top.
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);

  void SetPreserveAspect(bool preserves) { _preserveAspect = preserves; }
  void SetNativeSize() const;

  void Draw(Painter& painter, float alpha) const override;
  LayoutSize Measure(Axis axis) const override;

private:
  Ref<Sprite> _sprite;
  Ref<Sprite> _overrideSprite;
  FillMethod _fillMethod = FillMethod::Horizontal;
  float _fillAmount = 1;
  float _borderScale = 1;
  bool _preserveAspect = false;

  STORED(Image, Graphic, _sprite, _fillMethod, _fillAmount, _borderScale, _preserveAspect);
};

}  // namespace Tidewell
