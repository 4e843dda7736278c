/*
 * Places a camera on the screen and converts between world and screen points. The viewport is
 * stored as fractions of the screen; PixelRect turns it into pixels, and CurrentViews builds the
 * matrices from that, the owner's pose and the orthographic size. Enabled cameras list themselves
 * in RenderState, where All finds them.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/render/render_state.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"

namespace Tidewell {

REGISTER_STORED(Camera);

std::vector<Ref<Camera>> Camera::All() {
  const auto& enabled = RenderState::Current().Cameras;
  std::vector<Ref<Camera>> cameras(enabled.begin(), enabled.end());
  std::ranges::sort(cameras, [](const Ref<Camera>& left, const Ref<Camera>& right) {
    // The owner's id settles equal depths, so that they do not swap places between calls.
    return std::pair(left->_depth, left->Owner()->Id()) < std::pair(right->_depth, right->Owner()->Id());
  });
  return cameras;
}

float Camera::Aspect() const {
  const Rect pixels = PixelRect();
  return pixels.Height > 0 ? pixels.Width / pixels.Height : 1;
}

Rect Camera::PixelRect() const {
  const Vector2 screen = Screen::Area().Size();
  return Rect::FromMinMax(_viewport.Min() * screen, _viewport.Max() * screen);
}

void Camera::SetPixelRect(const Rect& pixels) {
  const Vector2 screen = Screen::Area().Size();
  _viewport = {pixels.X / screen.X, pixels.Y / screen.Y, pixels.Width / screen.X, pixels.Height / screen.Y};
}

const Camera::Views& Camera::CurrentViews() const {
  const Rect pixels = PixelRect();
  const Affine& pose = Owner()->LocalToWorld();
  // Whatever the matrices are built from must be compared here, or a change to it would leave the
  // old ones in use.
  if (_views && _views->Pose == pose && _views->Pixels == pixels && _views->OrthographicSize == _orthographicSize)
    return *_views;
  // The size is half the view's height: 5 over 720 pixels gives 10 / 720 units per pixel.
  // Normalised axes keep the owner's scale from zooming.
  const float unitsPerPixel = 2 * _orthographicSize / std::max(pixels.Height, 1.0f);
  Affine view{pose.XAxis.Normalized() * unitsPerPixel, pose.YAxis.Normalized() * unitsPerPixel,
              pose.ZAxis.Normalized()};
  // Puts the middle of the pixel rectangle at the camera's position.
  view.Origin = pose.Origin - view.ApplyToVector(pixels.Center());
  _views = Views{pose, pixels, _orthographicSize, view, view.Inverse()};
  return *_views;
}

Affine Camera::WorldToScreen() const { return CurrentViews().WorldToScreen; }

Rect Camera::WorldRect() const { return ScreenToWorld().ApplyToRect(PixelRect()); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return WorldToScreen().ApplyToPoint(world); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ScreenToWorld().ApplyToPoint(screen); }

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect pixels = PixelRect();
  return {pixels.Min() + viewport.XY() * pixels.Size(), viewport.Z};
}

void Camera::OnEnable() { RenderState::Current().Cameras.push_back(this); }

void Camera::OnDisable() { std::erase(RenderState::Current().Cameras, this); }

}  // namespace Tidewell
