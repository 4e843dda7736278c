#include "engine/canvas/graphics/raw_image.h"

#include <cmath>

#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {
namespace {

// The pieces of [start, start + length) that fall into single repeats of [0, 1): each as (from, to) in texture
// fractions and the share of the whole span at which it begins.
struct Span {
  float From = 0;
  float To = 1;
  float Offset = 0;
  float Share = 1;
};

template <class F>
void ForEachSpan(float start, float length, F&& visit) {
  if (!(length > 0) || !std::isfinite(start) || !std::isfinite(length)) return;
  float position = start;
  const float end = start + length;
  // A very long span would be a very long loop: no backdrop repeats more than a few times.
  for (int guard = 0; position < end && guard < 64; ++guard) {
    const float tile = std::floor(position);
    const float to = std::min(end, tile + 1);
    visit(Span{position - tile, to - tile, (position - start) / length, (to - position) / length});
    position = to;
  }
}

}  // namespace

REGISTER_STORED(RawImage);

void RawImage::Draw(Painter& painter, float alpha) const {
  const Affine& pose = Owner()->LocalToWorld();
  const Paint paint = PaintWith(GetColor(), alpha);
  const Rect area = GetRect()->LocalRect();
  if (!_texture) return painter.FillRect(pose, area, paint.Tint);
  ForEachSpan(_uvRect.X, _uvRect.Width, [&](const Span& x) {
    ForEachSpan(_uvRect.Y, _uvRect.Height, [&](const Span& y) {
      const Rect target{area.X + area.Width * x.Offset, area.Y + area.Height * y.Offset, area.Width * x.Share,
                        area.Height * y.Share};
      painter.Draw(*_texture, pose, target, paint, Rect{x.From, y.From, x.To - x.From, y.To - y.From});
    });
  });
}

}  // namespace Tidewell
