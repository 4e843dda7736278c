#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/math/rect.h"
#include "engine/scene/component.h"
#include "game/core/lifetime/initializable.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location_items/pivots/pivot.h"

namespace Tidewell {

class ILocationGrid;
enum class LocationGridType;

// A component below a location that the location starts and ends with itself.
class ILocationEffect : public virtual IInitializable {};

// The root of a location's scene, and the way to everything spatial about it.
class ILocation : public Component, public virtual IInitializable, public virtual IPivot {
public:
  void Initialize() override;
  void Release() override;
  // Done once the location is set up. One whose set-up waits for its content (a picture still loading) ends it later,
  // and what is placed in it waits for that.
  virtual Task<> WhenInitialized() const { return {}; }

  // What the camera may show, and where it starts.
  Rect WorldBounds() const;
  Vector3 WorldOrigin() const { return WorldPosition() + _origin; }

  // Null unless the location limits the camera by itself.
  virtual Ref<ICameraLogic> CameraLogic() { return nullptr; }

  // The cell in the middle of the screen.
  virtual Vector2Int AxialFocusPosition() const;

  const std::vector<Ref<ILocationGrid>>& LocationGrids() const { return _locationGrids; }

  // Null when there is none. Items stand on the default grid.
  Ref<ILocationGrid> GetLocationGrid(LocationGridType type) const;
  Ref<ILocationGrid> DefaultGrid() const;

  const Ref<SceneObject>& LocationItemsContainer() const { return _locationItemsContainer; }

  // False while the player is visiting.
  bool IsSelfLocation() const { return _isSelfLocation; }
  void SetIsSelfLocation(bool isSelfLocation) { _isSelfLocation = isSelfLocation; }

  PivotType GetPivotType() const override { return PivotType::Center; }
  Ref<SceneObject> RootGameObject() const override { return Owner(); }
  Vector3 WorldPosition() const override;

protected:
  virtual void OnInitialize();
  virtual void OnRelease();
  // For a location without grids, which makes its own.
  void SetLocationItemsContainer(Ref<SceneObject> container) { _locationItemsContainer = std::move(container); }

private:
  Rect _bounds;
  Vector3 _origin;
  std::vector<Ref<ILocationGrid>> _locationGrids;
  Ref<SceneObject> _locationItemsContainer;
  bool _isSelfLocation = true;

  STORED(ILocation, Component, _bounds, _origin);
};

// The island. Its corners beyond the shore are open sea, which its bounds, a rectangle, would show whole: the middle of
// the view keeps over the cells of `_viewCells`, the shore's columns and rows, and so slides along the shore.
class TownLocation final : public ILocation, public virtual ICameraLogic {
public:
  Ref<ICameraLogic> CameraLogic() override {
    return _viewCells.Width > 0 && _viewCells.Height > 0 ? Ref<ICameraLogic>(this) : nullptr;
  }
  Positions ClampPosition(const ScrollSettings& scrollSettings, Vector3 currentPosition,
                          Vector3 targetPosition) override;

private:
  Vector3 OverViewCells(Vector3 position) const;

  Rect _viewCells;  // Of the default grid: from the first column and row, as many as are wide and high.

  STORED(TownLocation, ILocation, _viewCells);
};

}  // namespace Tidewell
