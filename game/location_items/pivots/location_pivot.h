#pragma once

#include "game/location_items/pivots/pivot.h"

namespace Tidewell {

// The middle of a cell of the current location.
class LocationPivot final : public virtual IPivot {
public:
  explicit LocationPivot(Vector2Int axialPosition);

  PivotType GetPivotType() const override { return PivotType::Center; }
  Ref<SceneObject> RootGameObject() const override { return _rootGameObject; }
  Vector3 WorldPosition() const override { return _worldPosition; }

private:
  Ref<SceneObject> _rootGameObject;
  Vector3 _worldPosition;
};

}  // namespace Tidewell
