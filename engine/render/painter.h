#pragma once

#include <vector>

#include "base/math/affine.h"
#include "engine/render/paint_device.h"
#include "engine/render/picture.h"

namespace Tidewell {

class Sprite;

struct Paint {
  Color Tint;
  Color Fill = Color::Clear();  // The art blends towards this colour, as far as its alpha says.
  float Grey = 0;               // How far the art turns grey, from 0 to 1.
};

// Draws for renderers and the canvas. A `pose` takes local points to the world, such as an object's LocalToWorld();
// a `target` is a local rectangle. Whatever is out of sight is skipped cheaply.
class Painter {
public:
  Painter(PaintDevice& device, Picture::Fit fit);

  // What a camera sets before its renderers draw; the viewport is in screen pixels.
  void SetView(const Affine& worldToScreen, const Rect& viewport);
  void Clear(Color color);
  Rect VisibleWorldRect() const;

  // Until the matching PopClip, nothing is drawn outside the rectangle. Clips nest.
  void PushClip(const Rect& worldRect);
  void PopClip();

  // Stretches a sprite or a text over the target. Only `part` of it shows, in fractions from the lower left.
  void Draw(const Picture& picture, const Affine& pose, const Rect& target, const Paint& paint = {},
            const Rect& part = {0, 0, 1, 1});

  // Shows `amount` of a full turn from the top; clockwise unless it is negative.
  void DrawSector(const Picture& picture, const Affine& pose, const Rect& target, float amount,
                  const Paint& paint = {});

  // Nine-slice. One pixel of the border is `borderScale` local units, or less where the borders would not fit.
  void DrawSliced(const Sprite& sprite, const Affine& pose, const Rect& target, const Paint& paint = {},
                  float borderScale = 1);

  void FillRect(const Affine& pose, const Rect& target, Color color);
  void DrawLine(Vector2 worldFrom, Vector2 worldTo, float worldWidth, Color color);

private:
  Quad Place(const Affine& pose, const Rect& target) const;
  PixelBox BoxOf(const Rect& screenRect) const;
  bool IsInSight(const Quad& quad) const;
  Picture::Fit FitFor(const Quad& quad) const;
  void Attach(const Picture& picture, Quad& quad) const;
  void Submit(Quad quad, const Paint& paint);

  PaintDevice& _device;
  Picture::Fit _fit;
  float _height;
  Affine _worldToScreen;
  std::vector<PixelBox> _clips;
};

}  // namespace Tidewell
