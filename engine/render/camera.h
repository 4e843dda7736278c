#pragma once

#include <optional>
#include <vector>

#include "base/math/affine.h"
#include "base/math/color.h"
#include "engine/scene/component.h"

namespace Tidewell {

// An orthographic view along Z. The Z of a screen or viewport point is its distance in front of the camera; a viewport
// point goes from (0, 0) at the lower left of the camera's rectangle to (1, 1).
class Camera final : public Component {
public:
  // The enabled cameras in the order they draw: lowest depth first.
  static std::vector<Ref<Camera>> All();

  // Half the height of the view, in units of the world.
  float OrthographicSize() const { return _orthographicSize; }
  void SetOrthographicSize(float size) { _orthographicSize = size; }
  float Aspect() const;
  float NearClipPlane() const { return _nearClipPlane; }
  float FarClipPlane() const { return _farClipPlane; }

  float Depth() const { return _depth; }
  void SetDepth(float depth) { _depth = depth; }

  // A bit for each object layer that the camera shows.
  uint32_t CullingMask() const { return _cullingMask; }
  void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
  bool ShowsLayer(int layer) const { return (_cullingMask >> (layer & 31) & 1) != 0; }

  // Laid over the whole screen before the camera draws; clear unless it is set.
  Color BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(Color color) { _backgroundColor = color; }

  // The part of the screen that the camera draws to; it keeps its share when the screen is resized.
  Rect PixelRect() const;
  void SetPixelRect(const Rect& pixels);

  Affine WorldToScreen() const;
  Rect WorldRect() const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const { return ScreenToWorldPoint(ViewportToScreenPoint(viewport)); }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  // Both ways between screen and world, worked out again only when the pose, the screen or the size has changed:
  // placing the interface asks for them many times a frame, and the inverse is the dear part.
  struct Views {
    Affine Pose;
    Rect Pixels;
    float OrthographicSize = 0;
    Affine ScreenToWorld;
    Affine WorldToScreen;
  };
  const Views& CurrentViews() const;
  Affine ScreenToWorld() const { return CurrentViews().ScreenToWorld; }

  mutable std::optional<Views> _views;

  float _orthographicSize = 5;
  float _nearClipPlane = 0.3f;  // The planes are for those who ask: nothing is cut off by its depth.
  float _farClipPlane = 1000;
  float _depth = 0;
  uint32_t _cullingMask = ~0u;
  Color _backgroundColor = Color::Clear();
  Rect _viewport{0, 0, 1, 1};

  STORED(Camera, Component, _orthographicSize, _nearClipPlane, _farClipPlane, _depth, _cullingMask, _backgroundColor,
         _viewport);
};

}  // namespace Tidewell
