#pragma once

#include "base/math/rect.h"
#include "engine/canvas/graphics/graphic.h"

namespace Tidewell {

class Sprite;

// A picture drawn through a texture rectangle, in fractions of the picture from its lower left. The rectangle may
// reach past the picture's edges, where the picture repeats, so moving it scrolls an endless backdrop.
class RawImage final : public Graphic {
public:
  const Ref<Sprite>& Texture() const { return _texture; }
  void SetTexture(Ref<Sprite> texture) { _texture = std::move(texture); }

  const Rect& UvRect() const { return _uvRect; }
  void SetUvRect(const Rect& uvRect) { _uvRect = uvRect; }

  void Draw(Painter& painter, float alpha) const override;

private:
  Ref<Sprite> _texture;
  Rect _uvRect{0, 0, 1, 1};

  STORED(RawImage, Graphic, _texture, _uvRect);
};

}  // namespace Tidewell
