#pragma once

#include "game/economy/insects/plant/insect_plant_state_config.h"
#include "game/economy/insects/plant/insect_plant_view.h"
#include "game/location_items/states/base_state.h"

namespace Tidewell {

class BaseBubblePresenter;

// A plant that shows its stock going as the insects leave it, and gives way to the next state when that is used up.
class InsectPlantState final : public BaseState<InsectPlantStateConfig, InsectPlantView> {
  Task<> OnEnter() override;
  void OnExit() override;
  void CreateBubbles();
  void OnClick();
  void OnTakeOff();
  void Sync();
  void ShowResource(int64_t resource);

  int64_t _resource = 0;  // Ahead of the stored stock while insects are on their way.
  Ref<BaseBubblePresenter> _progressBubblePresenter;
  Ref<BaseBubblePresenter> _remainBubblePresenter;
};

}  // namespace Tidewell
