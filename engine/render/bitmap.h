#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/math/color.h"
#include "base/math/rect.h"

namespace Tidewell {

// Pixels in memory, in rows from the top. Each is 0xAARRGGBB with the colour already multiplied by the alpha, which
// is what keeps filtered edges free of dark fringes.
class Bitmap {
public:
  Bitmap() = default;
  explicit Bitmap(Vector2Int size, Color color = Color::Clear());

  static uint32_t Pack(Color color);

  Vector2Int Size() const { return _size; }
  int Width() const { return _size.X; }
  int Height() const { return _size.Y; }
  Rect Area() const { return {0, 0, static_cast<float>(_size.X), static_cast<float>(_size.Y)}; }
  uint32_t* Row(int y) { return _pixels.data() + static_cast<size_t>(y) * _size.X; }
  const uint32_t* Row(int y) const { return _pixels.data() + static_cast<size_t>(y) * _size.X; }
  Color ColorAt(int x, int y) const;

  // Lays all of `source` over `target`, which need not lie on whole pixels, with the best filtering.
  void Stamp(const Bitmap& source, const Rect& target, Color tint = Color::White());

  // Made at first use, so only for a bitmap that no longer changes. `amount` runs from 0 (this bitmap) to 1 (fully
  // grey), in steps of a sixteenth.
  const Bitmap& Grey(float amount = 1) const;
  const Bitmap& Silhouette() const;

  // The copy that a graphics card holds, if any.
  mutable std::shared_ptr<void> Texture;

private:
  Vector2Int _size;
  std::vector<uint32_t> _pixels;
  mutable std::vector<std::unique_ptr<Bitmap>> _greys;  // By step; most bitmaps only ever have the last one.
  mutable std::unique_ptr<Bitmap> _silhouette;
};

}  // namespace Tidewell
