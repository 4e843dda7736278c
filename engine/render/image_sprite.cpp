/*
 * Wraps a bitmap as a Sprite whose size is the bitmap's own, decoded from PNG bytes or plain
 * white.
 */
#include "engine/render/image_sprite.h"

#include "engine/render/sprite.h"
#include "engine/sdl/image_files.h"

namespace Tidewell {
namespace {

constexpr int MaxSide = 1024;

class ImageSprite final : public Sprite {
public:
  // The base is built before _pixels, so the size is read before the pixels are moved away.
  explicit ImageSprite(Bitmap pixels)
      : Sprite({.Size = {static_cast<float>(pixels.Width()), static_cast<float>(pixels.Height())}}),
        _pixels(std::move(pixels)) {}

private:
  Bitmap Rasterise(Vector2Int size) const override {
    if (size == _pixels.Size()) return Copy();
    Bitmap bitmap(size);
    bitmap.Stamp(_pixels, bitmap.Area());
    return bitmap;
  }

  Bitmap Copy() const {
    Bitmap bitmap(_pixels.Size());
    // Row(Height()) is one past the last row; a single copy relies on the rows lying end to end.
    std::copy(_pixels.Row(0), _pixels.Row(_pixels.Height()), bitmap.Row(0));
    return bitmap;
  }

  Bitmap _pixels;
};

}  // namespace

Ref<Sprite> SpriteFromImage(std::string_view bytes) { return New<ImageSprite>(DecodePng(bytes, MaxSide)); }

Ref<Sprite> WhiteSprite() {
  static const Ref<Sprite> white = New<ImageSprite>(Bitmap({4, 4}, Color::White()));
  return white;
}

}  // namespace Tidewell
