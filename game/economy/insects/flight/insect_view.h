#pragma once

#include <optional>

#include "base/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/easing.h"

namespace Tidewell {

class Tween;

// Between which items an insect flies.
struct InsectRoute {
  uint32_t PlantId = 0;
  uint32_t PlantSlotId = 0;
  uint32_t HouseId = 0;
};

// One insect on one flight: the picture of a trip that has been booked already. It announces its take-off and its
// landing, and removes itself. Its art faces left.
class InsectView final : public Component {
public:
  // A new insect beside an item's view.
  static Ref<InsectView> Create(const Ref<SceneObject>& insectTemplate, const Component& itemView, InsectRoute route);

  void FlyFromHouseToPlant();
  void FlyFromPlantToHouse();

private:
  struct End {
    Vector3 Cell;
    std::vector<Vector3> Points;
  };

  void OnEnable() override;
  void HearItems();
  static std::optional<End> FindEnd(uint32_t itemId, uint32_t trajectoryIndex);
  bool TryStartFlight(Action onLanded);
  void LandOnPlant();
  void LandAtHouse();
  void OnItemDragged(uint32_t itemId);
  void Vanish();

  float _minimalFlyDuration = 2;
  float _speed = 1.5f;  // Over the straight distance between the items.
  Easing _ease = Easing::InOutQuad;
  Ref<SceneObject> _flyEmptyObject;
  Ref<SceneObject> _flyLeafObject;  // With its load.

  InsectRoute _route;
  bool _houseToPlant = false;
  Ref<Tween> _tween;

  STORED(InsectView, Component, _minimalFlyDuration, _speed, _ease, _flyEmptyObject, _flyLeafObject);
};

}  // namespace Tidewell
