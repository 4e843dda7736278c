#pragma once

#include <vector>

#include "base/events/event.h"
#include "base/math/color.h"
#include "engine/render/sorting_layer.h"

namespace Tidewell {

class Renderer;

// One switch for a tree of renderers.
class IRendererController : public virtual Object {
public:
  // Raised by every SetVisible, also by one that changes nothing.
  virtual Event<Ref<IRendererController>, bool>& VisibleChangedEvent() = 0;

  // The art blends towards the colour by its alpha.
  virtual Color OverlayColor() const = 0;
  virtual void SetOverlayColor(Color color) = 0;

  virtual bool Visible() const = 0;
  virtual void SetVisible(bool isVisible) = 0;
  virtual float VisibleAlpha() const = 0;
  virtual void SetVisibleAlpha(float alpha) = 0;

  virtual const std::vector<Ref<Renderer>>& Renderers() const = 0;
  virtual void ReplaceSortingLayers(SortingLayer source, SortingLayer target) = 0;
};

}  // namespace Tidewell
