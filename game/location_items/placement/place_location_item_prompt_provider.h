#pragma once

#include "base/math/color.h"
#include "game/core/providers/base_provider.h"
#include "game/location/sorting/wrapped_sorting_layer.h"

namespace Tidewell {

class DragInterceptor;
class SceneObject;

class IPlaceLocationItemPromptProvider : public LogicProviderInterface<IPlaceLocationItemPromptProvider> {};

// While a tutorial asks for an item at a cell, shows a ghost of it there whenever the player drags it out of the shop.
class PlaceLocationItemPromptProvider final : public BaseProvider, public IPlaceLocationItemPromptProvider {
  struct Prompt {
    std::string Uid;
    Vector2Int Cell;
  };

  Task<> OnRun() override;
  void OnRelease() override;
  void ShowPromptFor(const DragInterceptor& dragged);
  void DestroyPreview();

  Color _overlayColor{1, 1, 1, 0.5f};
  float _visibleAlpha = 0.5f;
  WrappedSortingLayer _targetWrappedSortingLayer;

  Ref<SceneObject> _locationItemsContainer;
  Ref<SceneObject> _preview;
  std::vector<Prompt> _trackedItems;
  Subscriptions _compositeDisposable;

  STORED(PlaceLocationItemPromptProvider, BaseProvider, _overlayColor, _visibleAlpha, _targetWrappedSortingLayer);
};

}  // namespace Tidewell
