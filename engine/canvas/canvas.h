#pragma once

#include <functional>

#include "base/math/affine.h"
#include "engine/render/renderer.h"

namespace Tidewell {

class Graphic;

enum class CanvasMode { Overlay, Camera, World };
ENUM_NAMES(CanvasMode, Overlay, Camera, World);

// Draws the graphics below it, parents before children. The outermost canvas decides where: over the whole screen, in
// front of a camera, or in the world. One inside it is drawn in line, unless it overrides the sorting.
class Canvas final : public Renderer {
public:
  // A graphic that shows, with what the objects above it add.
  struct Shown {
    Ref<Graphic> Item;
    float Alpha = 1;
    std::optional<Rect> Clip;
    bool BlocksRaycasts = true;
  };

  // The enabled canvases that have a place of their own in the drawing order, the topmost last.
  static std::vector<Ref<Canvas>> InDrawingOrder();
  // Counts the times a canvas was enabled or disabled or began or stopped sorting for itself, as a popup's does when
  // it opens: what is worked out from InDrawingOrder may be kept while it stays, which saves sorting the canvases.
  static uint64_t OrderChanges();

  // The nearest canvas on or above an object, or null.
  static Ref<Canvas> Of(const SceneObject& object);

  // Brings every canvas's size and every marked layout up to date now.
  static void ForceUpdateCanvases();

  Ref<Canvas> RootCanvas() const;
  CanvasMode Mode() const { return RootCanvas()->_mode; }
  Ref<Camera> WorldCamera() const;  // Null for an overlay.
  void SetWorldCamera(const Ref<Camera>& camera);

  void SetPlaneDistance(float distance) { _planeDistance = distance; }
  bool OverrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool overrides);

  // Screen pixels for each unit of the canvas.
  float ScaleFactor() const;

  Vector3 ScreenToWorld(Vector2 screen) const;
  Vector2 WorldToScreen(Vector3 world) const;
  // The same for many points: the camera and its matrix are looked up once.
  Affine WorldToScreenTransform() const;

  // In drawing order, without those of inner canvases that sort for themselves.
  std::vector<Shown> ShownGraphics() const;

  Rect LocalBounds() const override;
  void Draw(Painter& painter) const override;
  bool IsShownBy(const Camera& camera) const override;
  bool IsOverlay() const override { return Mode() == CanvasMode::Overlay; }

private:
  void OnEnable() override;
  void OnDisable() override;

  bool SortsForItself() const { return _overrideSorting || RootCanvas().Get() == this; }
  // The nearest canvas above this one's object, or null for an outermost one.
  Ref<Canvas> OuterCanvas() const;
  // What WorldCamera and ScaleFactor give for a canvas whose outermost canvas is `root`.
  Ref<Camera> CameraUnder(const Canvas& root) const;
  static float ScaleFactorOf(const Canvas& root);
  void FitToScreen() const;
  void CollectShown(const SceneObject& object, Shown inherited, std::vector<Shown>& shown) const;

  CanvasMode _mode = CanvasMode::Overlay;
  Weak<Camera> _worldCamera;
  float _planeDistance = 10;
  bool _overrideSorting = false;

  STORED(Canvas, Renderer, _mode, _worldCamera, _planeDistance, _overrideSorting);
};

// Scales the outermost canvas so that a layout made for one resolution suits any screen.
class CanvasScaler final : public Component {
public:
  Vector2 ReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(Vector2 resolution) { _referenceResolution = resolution; }

  float ScaleFactor() const;

private:
  Vector2 _referenceResolution{1280, 720};
  std::optional<float> _matchWidthOrHeight;  // 0 follows the width, 1 the height; without it, all of the layout fits.

  STORED(CanvasScaler, Component, _referenceResolution, _matchWidthOrHeight);
};

// Where a screen point lies in a canvas object's own space, and the way back.
Vector2 ScreenToLocalPoint(const SceneObject& object, Vector2 screen);
Vector2 LocalToScreenPoint(const SceneObject& object, Vector2 local);

}  // namespace Tidewell
