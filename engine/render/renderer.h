#pragma once

#include "base/math/color.h"
#include "base/math/rect.h"
#include "engine/render/sorting_layer.h"
#include "engine/scene/component.h"

namespace Tidewell {

class Camera;
class Painter;
class SortingGroup;
struct Paint;

// Anything that takes a place in the drawing order: a sprite, a skeleton of many, a whole canvas. The order is by
// sorting layer, then sorting order, then from far to near, then by the age of the object.
class Renderer : public Component {
public:
  SortingLayer GetSortingLayer() const { return _sortingLayer; }
  void SetSortingLayer(SortingLayer layer) { _sortingLayer = layer; }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // The art blends towards the fill colour by the phase, from 0 to 1.
  Color FillColor() const { return _fillColor; }
  void SetFillColor(Color color) { _fillColor = color; }
  float FillPhase() const { return _fillPhase; }
  void SetFillPhase(float phase) { _fillPhase = phase; }
  bool IsGrey() const { return _isGrey; }
  void SetGrey(bool isGrey) { _isGrey = isGrey; }

  // What Draw may cover, in the owner's space and in the world.
  virtual Rect LocalBounds() const = 0;
  Rect Bounds() const;

  // Whether it was enabled in the last frame and lies in what a camera saw then. It is worked out when asked, so it
  // needs no drawing and costs nothing in a frame.
  bool IsVisible() const;

  virtual void Draw(Painter& painter) const = 0;

  // Whether what it draws leaves colour at the world point, where a transparent part of its art does not. One that
  // cannot tell says no, whatever its bounds.
  virtual bool IsDrawnAt(Vector2 /*world*/) const { return false; }

  // By the owner's layer, unless the renderer belongs to one camera.
  virtual bool IsShownBy(const Camera& camera) const;

  // An overlay is drawn after all cameras, and its world is the screen's pixels.
  virtual bool IsOverlay() const { return false; }

protected:
  // An override calls these too.
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;

  // The tint with this renderer's fill and grey.
  Paint PaintWith(Color tint) const;

private:
  friend class RenderState;

  SortingLayer _sortingLayer;
  int _sortingOrder = 0;
  Color _fillColor;
  float _fillPhase = 0;
  bool _isGrey = false;

  std::optional<size_t> _slot;
  int64_t _enabledAtView = 0;
  std::vector<const SortingGroup*> _groups;  // Innermost first; good while the version is the current one.
  int64_t _groupsVersion = 0;

  STORED(Renderer, Component, _sortingLayer, _sortingOrder, _fillColor, _fillPhase, _isGrey);
};

// Makes the renderers on and below its object take one place in the drawing order, and sort only among themselves.
class SortingGroup final : public Component {
public:
  SortingLayer GetSortingLayer() const { return _sortingLayer; }
  void SetSortingLayer(SortingLayer layer) { _sortingLayer = layer; }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  SortingLayer _sortingLayer;
  int _sortingOrder = 0;

  STORED(SortingGroup, Component, _sortingLayer, _sortingOrder);
};

}  // namespace Tidewell
