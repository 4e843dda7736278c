#pragma once

#include "engine/render/paint_device.h"

namespace Tidewell {

// Draws into a bitmap: for screenshots, and for a window with no graphics card behind it. SDL's own software renderer
// would serve neither, as it cannot blend premultiplied pixels, shear, or place anything between two pixels.
class SoftwareDevice final : public PaintDevice {
public:
  explicit SoftwareDevice(Bitmap& target) : _target(target) {}

  Vector2Int Size() const override { return _target.Size(); }
  void Draw(const Quad& quad, const PixelBox& clip) override;
  bool ScalesCheaply() const override { return false; }

private:
  void Fill(const PixelBox& box, uint32_t color);
  void Copy(const Quad& quad, const PixelBox& box, uint32_t tint);
  void Resample(const Quad& quad, const PixelBox& box, uint32_t tint);

  Bitmap& _target;
  std::vector<uint32_t> _row;
};

}  // namespace Tidewell
