#pragma once

#include <vector>

#include "base/events/bind.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IRegattaProvider;

// What an overdue regatta left untaken, all in one popup; closing it hands the rewards out.
class RegattaRewardPopupModel final : public BaseUiElementModel {
public:
  Ref<IRegattaProvider> RegattaProvider;
  std::vector<ConsumableInfo> RewardConsumableAttachments;
  Action PickUpReward;
};

}  // namespace Tidewell
