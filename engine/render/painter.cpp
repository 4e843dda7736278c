/*
 * Turns pictures, fills and lines, given as local rectangles with a pose, into quads in device
 * pixels for a PaintDevice. Place maps the target through the view, IsInSight drops what the
 * current clip hides, Attach picks the bitmap, and Submit sends the quad in one or two layers.
 * SetView replaces both the view and the clip stack, so it comes before PushClip; the last clip on
 * the stack is the one that counts.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/sprite.h"

namespace Tidewell {
namespace {

constexpr Rect WholePicture{0, 0, 1, 1};
constexpr float LongestQuad = 1e7f;  // Beyond it a float cannot tell pixels apart.

// Halves go up, so that things which move together stay together.
float NearestPixel(float position) { return std::floor(position + 0.5f); }

Vector2 NearestPixel(Vector2 point) { return {NearestPixel(point.X), NearestPixel(point.Y)}; }

Vector2Int PixelSize(Vector2 size) { return {RoundToInt(size.X), RoundToInt(size.Y)}; }

Vector2 SideLengths(const Quad& quad) { return {quad.Across.Length(), quad.Down.Length()}; }

// The piece between two corners, given as fractions from the upper left.
Quad PieceOf(Quad quad, Vector2 from, Vector2 to) {
  quad.Origin += quad.Across * from.X + quad.Down * from.Y;
  quad.Across *= to.X - from.X;
  quad.Down *= to.Y - from.Y;
  return quad;
}

// Rounds the two opposite corners rather than the lengths, so pieces that share an edge put it on
// the same pixel: from 10.4 with a width of 5.3 it runs 10 to 16. It drops slants, so callers
// check IsUpright first.
void SnapCorners(Quad& quad) {
  const Vector2 opposite = NearestPixel(quad.Origin + quad.Across + quad.Down);
  quad.Origin = NearestPixel(quad.Origin);
  quad.Across = {opposite.X - quad.Origin.X, 0};
  quad.Down = {0, opposite.Y - quad.Origin.Y};
}

// The drawn piece is cut at the same whole bitmap pixels as the source, so the art keeps its
// place. On a bitmap 10 wide, a part starting at 0.25 gives 2.5, so 3, and drawing starts at 0.3.
// The part counts up from the bottom while rows count down, hence 1 - Y.
Quad Cropped(const Quad& whole, const Rect& part) {
  const Vector2 size = whole.Pixels->Area().Size();
  const Vector2 from = NearestPixel(Vector2{part.X, 1 - part.Max().Y} * size);
  const Vector2 to = NearestPixel(Vector2{part.Max().X, 1 - part.Y} * size);
  Quad piece = PieceOf(whole, {from.X / size.X, from.Y / size.Y}, {to.X / size.X, to.Y / size.Y});
  piece.Source =
      whole.Source.Intersection({RoundToInt(from.X), RoundToInt(from.Y), RoundToInt(to.X), RoundToInt(to.Y)});
  return piece;
}

Bitmap SectorOf(const Bitmap& whole, float amount) {
  Bitmap sector(whole.Size());
  const Vector2 centre = whole.Area().Center();
  for (int y = 0; y < whole.Height(); ++y) {
    for (int x = 0; x < whole.Width(); ++x) {
      // The angle runs clockwise from the top, taken at the pixel's centre; a negative amount
      // mirrors X and so turns the other way.
      const float turn =
          std::atan2(std::copysign(1.0f, amount) * (x + 0.5f - centre.X), centre.Y - y - 0.5f) / (2 * Pi);
      // Taking off the floor brings the half turns either way into 0 to 1. For a positive amount,
      // a pixel straight left of the centre has -0.25, so 0.75, and shows once the amount is above
      // that.
      if (turn - std::floor(turn) < std::abs(amount)) sector.Row(y)[x] = whole.Row(y)[x];
    }
  }
  return sector;
}

// Where a nine-slice is cut along one axis: in fractions of the drawn side, and in pixels of the bitmap.
struct SliceCuts {
  // A border of 10 at a drawn scale of 1.5 on a side of 100 cuts at 0.15; at a bitmap scale of 2
  // it cuts the source at 20. The second drawn cut is held at or after the first, so the middle
  // slice cannot turn inside out.
  SliceCuts(float startBorder, float endBorder, float drawnScale, float drawnLength, float bitmapScale, int pixels) {
    const float start = NearestPixel(startBorder * drawnScale) / drawnLength;
    Drawn = {0, start, std::max(start, 1 - NearestPixel(endBorder * drawnScale) / drawnLength), 1};
    Source = {0, static_cast<int>(NearestPixel(startBorder * bitmapScale)),
              pixels - static_cast<int>(NearestPixel(endBorder * bitmapScale)), pixels};
    // Borders that meet still leave one pixel to stretch.
    Source[1] = std::min(Source[1], pixels - 1);
    Source[2] = std::max(Source[2], Source[1] + 1);
  }

  std::array<float, 4> Drawn;
  std::array<int, 4> Source;
};

// One factor serves both axes, so corners keep their proportions. Borders of 30 and 30 in a room
// of 40 shrink to 40 / 60, about 0.67; borders that fit give 1.
float BorderShrinkage(const SpriteBorder& border, Vector2 room) {
  const auto along = [](float borders, float length) { return borders > length ? length / borders : 1; };
  return std::min(along(border.Left + border.Right, room.X), along(border.Top + border.Bottom, room.Y));
}

}  // namespace

Painter::Painter(PaintDevice& device, Picture::Fit fit)
    : _device(device), _fit(fit), _height(device.Size().Y), _clips{{0, 0, device.Size().X, device.Size().Y}} {}

void Painter::SetView(const Affine& worldToScreen, const Rect& viewport) {
  _worldToScreen = worldToScreen;
  _clips = {BoxOf(viewport).Intersection({0, 0, _device.Size().X, _device.Size().Y})};
}

// Covers the whole device, whatever the viewport or clips.
void Painter::Clear(Color color) {
  const Vector2Int size = _device.Size();
  if (color.A <= 0) return;
  _device.Draw({.Across = {static_cast<float>(size.X), 0}, .Down = {0, _height}, .Tint = color},
               {0, 0, size.X, size.Y});
}

Rect Painter::VisibleWorldRect() const {
  const PixelBox& clip = _clips.back();
  return _worldToScreen.Inverse().ApplyToRect(Rect::FromMinMax({static_cast<float>(clip.Left), _height - clip.Bottom},
                                                               {static_cast<float>(clip.Right), _height - clip.Top}));
}

void Painter::PushClip(const Rect& worldRect) {
  _clips.push_back(_clips.back().Intersection(BoxOf(_worldToScreen.ApplyToRect(worldRect))));
}

void Painter::PopClip() {
  // The view's own box stays at the bottom, since other methods read _clips.back().
  if (_clips.size() > 1) _clips.pop_back();
}

void Painter::Draw(const Picture& picture, const Affine& pose, const Rect& target, const Paint& paint,
                   const Rect& part) {
  Quad quad = Place(pose, target);
  // The test comes before Attach because asking for a bitmap may rasterise the art.
  if (paint.Tint.A <= 0 || !IsInSight(quad)) return;
  Attach(picture, quad);
  Submit(part == WholePicture ? quad : Cropped(quad, part.Intersection(WholePicture)), paint);
}

void Painter::DrawSector(const Picture& picture, const Affine& pose, const Rect& target, float amount,
                         const Paint& paint) {
  Quad quad = Place(pose, target);
  if (paint.Tint.A <= 0 || !IsInSight(quad)) return;
  Attach(picture, quad);
  const Bitmap sector = SectorOf(*quad.Pixels, amount);
  quad.Pixels = &sector;
  Submit(quad, paint);
}

void Painter::DrawSliced(const Sprite& sprite, const Affine& pose, const Rect& target, const Paint& paint,
                         float borderScale) {
  // Written as !(x > 0) so that a NaN scale also falls back to plain stretching.
  if (!sprite.HasBorder() || !(borderScale > 0)) return Draw(sprite, pose, target, paint);
  Quad quad = Place(pose, target);
  if (paint.Tint.A <= 0 || target.Width <= 0 || target.Height <= 0 || !IsInSight(quad)) return;

  const SpriteBorder& border = sprite.Border();
  // Room is the target in border pixels: 200 local units at a borderScale of 2 leave 100. Drawn
  // 300 device pixels long, that makes the scale 3 before shrinking. It is worked out before
  // snapping, which can change the lengths by a pixel as the target moves.
  const Vector2 room = target.Size() / borderScale;
  const Vector2 scale = SideLengths(quad) * Vector2{1 / room.X, 1 / room.Y} * BorderShrinkage(border, room);
  if (quad.IsUpright()) SnapCorners(quad);
  // A sprite 64 wide at a scale of 3 asks for 192, so its corners come out about pixel on pixel.
  quad.Pixels = &sprite.BitmapFor(PixelSize(sprite.Size() * scale), FitFor(quad));
  quad.HasSoftEdges = false;

  const Vector2 drawn = SideLengths(quad);
  const auto [width, height] = quad.Pixels->Size();
  const SliceCuts columns(border.Left, border.Right, scale.X, drawn.X, width / sprite.Size().X, width);
  const SliceCuts rows(border.Top, border.Bottom, scale.Y, drawn.Y, height / sprite.Size().Y, height);
  for (size_t row = 0; row < 3; ++row) {
    for (size_t column = 0; column < 3; ++column) {
      Quad piece =
          PieceOf(quad, {columns.Drawn[column], rows.Drawn[row]}, {columns.Drawn[column + 1], rows.Drawn[row + 1]});
      piece.Source = {columns.Source[column], rows.Source[row], columns.Source[column + 1], rows.Source[row + 1]};
      if (piece.IsUpright()) SnapCorners(piece);
      // A middle slice squeezed to no width or height fails this test and is skipped.
      if (IsInSight(piece)) Submit(piece, paint);
    }
  }
}

void Painter::FillRect(const Affine& pose, const Rect& target, Color color) {
  Quad quad = Place(pose, target);
  quad.Tint = color;
  if (color.A > 0 && IsInSight(quad)) _device.Draw(quad, _clips.back());
}

void Painter::DrawLine(Vector2 worldFrom, Vector2 worldTo, float worldWidth, Color color) {
  const Vector2 along = worldTo - worldFrom;
  // The X axis is the whole line, so a target width of 1 spans it; the Y axis is made a unit long,
  // so the line's width stays in world units, half on either side.
  const Affine pose{.XAxis = along, .YAxis = Vector2{-along.Y, along.X}.Normalized(), .Origin = worldFrom};
  FillRect(pose, {0, -worldWidth / 2, 1, worldWidth}, color);
}

// Starts from the target's upper left and flips Y: on a device 600 high, a screen Y of 500 becomes
// 100. Slants under 0.01 pixel become exact zeros because IsUpright compares with zero, and
// snapping and resampling depend on it.
Quad Painter::Place(const Affine& pose, const Rect& target) const {
  const Vector3 origin = _worldToScreen.ApplyToPoint(pose.ApplyToPoint({target.X, target.Max().Y, 0}));
  const Vector3 across = _worldToScreen.ApplyToVector(pose.XAxis * target.Width);
  const Vector3 up = _worldToScreen.ApplyToVector(pose.YAxis * target.Height);
  // A half turn leaves a rounding error where there should be zero.
  const auto clean = [](float slant) { return std::abs(slant) < 0.01f ? 0 : slant; };
  return {
      .Origin = {origin.X, _height - origin.Y}, .Across = {across.X, clean(-across.Y)}, .Down = {clean(-up.X), up.Y}};
}

PixelBox Painter::BoxOf(const Rect& screenRect) const {
  return {RoundToInt(screenRect.X), RoundToInt(_height - screenRect.Max().Y), RoundToInt(screenRect.Max().X),
          RoundToInt(_height - screenRect.Y)};
}

// False for a quad with a NaN or an infinity in it, too.
bool Painter::IsInSight(const Quad& quad) const {
  const PixelBox& clip = _clips.back();
  const Rect bounds = quad.Bounds();
  // NaN gets past this line, as comparisons with it are false, and then fails the ones below.
  if (bounds.Width > LongestQuad || bounds.Height > LongestQuad) return false;
  return !clip.IsEmpty() && bounds.Width > 0 && bounds.Height > 0 && bounds.X < clip.Right && bounds.Y < clip.Bottom &&
         bounds.Max().X > clip.Left && bounds.Max().Y > clip.Top;
}

// A device that scales slowly would filter every copy of a bitmap on its own while a zoom runs. It gets the bitmap
// resampled once, unless most of it lies out of sight, where resampling it whole would cost more than it saves.
Picture::Fit Painter::FitFor(const Quad& quad) const {
  if (_fit != Picture::Fit::Near || _device.ScalesCheaply() || !quad.IsUpright()) return _fit;
  const PixelBox& clip = _clips.back();
  const Rect bounds = quad.Bounds();
  const Rect shown =
      bounds.Intersection(Rect::FromMinMax({static_cast<float>(clip.Left), static_cast<float>(clip.Top)},
                                           {static_cast<float>(clip.Right), static_cast<float>(clip.Bottom)}));
  const bool isMostlyShown = 2 * shown.Width * shown.Height >= bounds.Width * bounds.Height;
  return isMostlyShown ? Picture::Fit::Resampled : Picture::Fit::Near;
}

// A bitmap of just the drawn size is put on whole pixels, where it is sharpest and quickest to draw.
void Painter::Attach(const Picture& picture, Quad& quad) const {
  const Vector2Int size = PixelSize(SideLengths(quad));
  quad.Pixels = &picture.BitmapFor(size, FitFor(quad));
  quad.Source = {0, 0, quad.Pixels->Width(), quad.Pixels->Height()};
  if (!quad.IsUpright() || quad.Pixels->Size() != size) return;
  quad.Origin = NearestPixel(quad.Origin);
  // The sign is kept so that mirrored art stays mirrored: -31.8 becomes -32.
  quad.Across.X = std::copysign(size.X, quad.Across.X);
  quad.Down.Y = std::copysign(size.Y, quad.Down.Y);
}

void Painter::Submit(Quad quad, const Paint& paint) {
  if (quad.Source.IsEmpty()) return;
  const Bitmap& art = *quad.Pixels;
  quad.Pixels = &art.Grey(paint.Grey);
  quad.Tint = paint.Tint;
  _device.Draw(quad, _clips.back());
  if (paint.Fill.A <= 0) return;
  // The fill is a second layer in the art's shape; a fill alpha of 0.5 with a tint alpha of 0.5
  // draws at 0.25, so it fades along with the art.
  quad.Pixels = &art.Silhouette();
  quad.Tint = paint.Fill.WithAlpha(paint.Fill.A * paint.Tint.A);
  _device.Draw(quad, _clips.back());
}

}  // namespace Tidewell
