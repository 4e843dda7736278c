#pragma once

#include "engine/render/renderer.h"

namespace Tidewell {

class Sprite;

// Shows a sprite in the world, with its pivot on the owner's position.
class SpriteRenderer final : public Renderer {
public:
  const Ref<Sprite>& GetSprite() const { return _sprite; }
  void SetSprite(Ref<Sprite> sprite) { _sprite = std::move(sprite); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  bool FlipX() const { return _flipX; }
  void SetFlipX(bool isFlipped) { _flipX = isFlipped; }
  bool FlipY() const { return _flipY; }
  void SetFlipY(bool isFlipped) { _flipY = isFlipped; }

  // In units of the world; the sprite's own until it is set. A sprite with a border is sliced to fit.
  Vector2 Size() const;
  void SetSize(Vector2 size) { _size = size; }

  Rect LocalBounds() const override;
  void Draw(Painter& painter) const override;
  // A sliced sprite, stretched to a size of its own, fills its bounds.
  bool IsDrawnAt(Vector2 world) const override;

private:
  Rect UnflippedBounds() const;
  Affine FlippedPose() const;

  Ref<Sprite> _sprite;
  Color _color;
  bool _flipX = false;
  bool _flipY = false;
  std::optional<Vector2> _size;

  STORED(SpriteRenderer, Renderer, _sprite, _color, _flipX, _flipY, _size);
};

}  // namespace Tidewell
