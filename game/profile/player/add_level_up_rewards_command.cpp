#include "game/profile/player/add_level_up_rewards_command.h"

#include "game/profile/models/update_model_command.h"
#include "game/profile/player/consumables_collection_model.h"
#include "game/profile/player/custom_model.h"

namespace Tidewell {

Task<> AddLevelUpRewardsCommand::Execute(this AddLevelUpRewardsCommand self) {
  if (self._consumables.empty()) co_return;
  co_await UpdateModelCommand<ICustomModel>([&](const Ref<ICustomModel>& custom) {
    const auto rewards = custom->Rewards();
    for (const auto& [uid, count] : self._consumables) rewards->AddCount(uid, count);
  }).Execute();
}

}  // namespace Tidewell
