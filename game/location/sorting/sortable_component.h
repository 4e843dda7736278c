#pragma once

#include "game/location/sorting/renderable_component.h"
#include "game/location/sorting/sort_utility.h"

namespace Tidewell {

class Renderer;

// Gives a map object's renderers their place in the drawing order, by where the object stands. A building is a line
// from the left to the right corner of its footprint; a tree is a point.
class SortableComponent final : public RenderableComponent {
public:
  // Renderers on this layer lie under everything, and are left alone.
  static constexpr std::string_view ShadowLayer = "MiddlegroundLocationItemBehind";

  SortType GetSortType() const { return _sortType; }
  Vector2 SortingPoint1Offset() const { return _sortPositionOffset1; }
  Vector2 SortingPoint2Offset() const { return _sortPositionOffset2; }
  Vector2 SortingPoint3Offset() const { return _sortPositionOffset3; }

  SortingElementData GetSortingData();

  // Takes the orders from `order` on, keeping the authored order among its renderers. Answers the next free one.
  int SetSortingOrder(int order);
  int CurrentSortingOrder() const { return _currentSortingOrder; }
  int MaxLocalSortingOrder() const { return _maxLocalSortingOrder; }

  // Takes in the renderers that have been added below it.
  void RefreshRenderers();

  bool IsVisible() const override;

private:
  struct SortedRenderer {
    Ref<Renderer> Target;
    int AuthoredOrder;
  };

  void OnAwake() override;
  void OnDisable() override;
  void RestoreAuthoredOrders() const;
  void CollectRenderers(const SceneObject& object);

  SortType _sortType = SortType::Line;
  Vector2 _sortPositionOffset1;
  Vector2 _sortPositionOffset2;
  Vector2 _sortPositionOffset3;
  float _sortCenterOffset = 0.5f;

  std::vector<SortedRenderer> _renderers;
  int _currentSortingOrder = 0;
  int _maxLocalSortingOrder = 0;

  STORED(SortableComponent, RenderableComponent, _sortType, _sortPositionOffset1, _sortPositionOffset2,
         _sortPositionOffset3, _sortCenterOffset);
};

}  // namespace Tidewell
