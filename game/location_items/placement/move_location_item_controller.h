#pragma once

#include "game/location_items/placement/base_place_controller.h"

namespace Tidewell {

struct MoveLocationItemControllerModel {
  Ref<BaseLocationItemConfig> LocationItemConfig;
  std::vector<std::string> UiMarks;
};

// The preview follows the finger until that lifts. It answers whether the item fits at AxialPosition, and creates
// nothing.
class MoveLocationItemController final : public BasePlaceController {
public:
  explicit MoveLocationItemController(MoveLocationItemControllerModel model)
      : BasePlaceController(std::move(model.LocationItemConfig), std::move(model.UiMarks)) {}

  // It has no use for the arguments.
  Task<bool> StartDrag(OnCompleteCallback = nullptr, Ref<ItemConsumableConfig> = nullptr, std::string = {}) override;
  void TryDispose() override { _compositeDisposable.Clear(); }

  bool WorldPositionIsValid(Vector3 worldPosition) const;

private:
  void SubscribeToPointer();
  void End(bool isPlaced);
};

}  // namespace Tidewell
