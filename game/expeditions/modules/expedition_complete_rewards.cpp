/*
 * Registers the popup's rewards as owed, shows the popup, waits until it is gone and then pays
 * them out, stopping after whichever wait the session was cancelled in.
 */
#include "game/expeditions/modules/expedition_complete_rewards.h"

#include "base/async/task_source.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/levels/level_commands.h"
#include "game/location/interface/location_complete_popup.h"
#include "game/profile/player/add_level_up_rewards_command.h"
#include "game/ui/framework/commands/show_element_command.h"

namespace Tidewell {

Task<> ShowCompleteAndGrant(Ref<LocationCompletePopupModel> popup, std::string sourceActionName) {
  // Taken once at the start, so each later check asks about the session this began in, even if
  // another has started since.
  const CancellationToken session = Session::Token();
  std::vector<ConsumableAmount> amounts;
  ConsumableCounts owed;
  for (const auto& reward : popup->Rewards) {
    // Entries without a consumable or with a count below 1 are left out of both lists, so what is
    // owed matches what is paid.
    if (!reward.ItemConsumableConfig || reward.Count < 1) continue;
    amounts.push_back({reward.ItemConsumableConfig, reward.Count});
    owed.push_back({reward.ItemConsumableConfig->Uid(), reward.Count});
  }
  // A map without a name is named by the end's own header.
  const RewardSource from{popup->LocationNameValue.empty() ? popup->HeaderTextKey : popup->LocationNameValue};
  co_await AddLevelUpRewardsCommand(std::move(owed), from).Execute();
  if (session.IsCancelled()) co_return;

  const TaskSource<> gone;
  // Set before the popup is shown, so that even an immediate close completes the wait.
  popup->OnGone = [gone] { gone.Complete(); };
  // The goods are granted even when the end could not be shown.
  if (co_await ShowElementCommand(popup, true).Execute() && !co_await SafeAwait(gone.GetTask(), session)) co_return;
  if (session.IsCancelled()) co_return;
  co_await PayOwedRewards(
      {.Consumables = std::move(amounts), .SourceActionName = std::move(sourceActionName), .Silent = true}, from);
}

}  // namespace Tidewell
