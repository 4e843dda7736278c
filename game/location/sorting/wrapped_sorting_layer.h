#pragma once

#include "engine/render/renderer.h"

namespace Tidewell {

// A fixed place in the drawing order, for what is not sorted by depth.
class WrappedSortingLayer {
public:
  WrappedSortingLayer() = default;
  explicit WrappedSortingLayer(SortingLayer layer, int order = 0) : _sortingLayerId(layer), _sortingLayerOrder(order) {}

  SortingLayer SortingLayerId() const { return _sortingLayerId; }
  int SortingLayerOrder() const { return _sortingLayerOrder; }

  void ApplyTo(Renderer& renderer) const {
    renderer.SetSortingLayer(_sortingLayerId);
    renderer.SetSortingOrder(_sortingLayerOrder);
  }

  bool operator==(const WrappedSortingLayer&) const = default;

private:
  SortingLayer _sortingLayerId;
  int _sortingLayerOrder = 0;

  STORED_RECORD(_sortingLayerId, _sortingLayerOrder);
};

}  // namespace Tidewell
