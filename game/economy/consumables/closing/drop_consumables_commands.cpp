/*
 * Closes a location's store of consumables and pays for the leftovers in tokens. The location
 * command counts what lies in the backpack, works out the tokens, shows a popup and waits until it
 * is hidden. It then runs the drop command, and grants the tokens last. The drop command can also
 * run by itself: it removes goods through the model and publishes the change.
 */
#include "game/economy/consumables/closing/drop_consumables_commands.h"

#include <cmath>

#include "base/math/scalar.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/traits/consumable_traits.h"
#include "game/location/config/location_config.h"
#include "game/narrative/characters/character_config.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/player/i_consumables_model.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/popups/reward_list_popups.h"

namespace Tidewell {
namespace {

constexpr float DEFAULT_TOKENS_COUNT_PER_DROP = 50;

// A config without the trait is droppable; the trait serves to hold goods back.
bool IsDroppable(const ItemConsumableConfig& config) {
  const auto trait = config.TryGetTrait<IAvailableForDropOnMapCloseTrait>();
  return !trait || trait->IsAvailable();
}

bool IsInBackpack(const ItemConsumableConfig& config) {
  return config.GetStorageKind().Intersect(Global::Config::Kind::BackpackStorage());
}

Task<> ShowUntilClosed(const Ref<LocationRewardsOnClosePopupModel>& popup) {
  const TaskSource<> closed;
  closed.CancelWith(Session::Token());
  // Subscribed before the popup is shown, so that an early hide is not missed. The handler holds
  // its own copy of the source because it runs after this function has returned.
  closed.Keep(popup->OnHide.Subscribe([closed] { closed.Complete(); }));
  // The show command is not awaited; the returned task ends on the hide event, or as cancelled
  // with the session token.
  ShowElementCommand(popup, true).Execute().Forget();
  return closed.GetTask();
}

}  // namespace

Task<> DropAllConsumablesCommand::Execute(this DropAllConsumablesCommand self) {
  if (self.LocationUid == Global::Config::TownLocation()->Uid())
    co_return Log::Error("[DropAllConsumablesCommand] Attempting to dropping town consumables.");

  const auto model = ProfileServiceUtility::GetModel<IConsumablesModel>();
  ConsumableCounts dropped;
  // The forced path passes no list, so the IsDroppable filter plays no part.
  if (self.ForceDropAll) {
    dropped = model->DropConsumables(self.LocationUid);
  } else {
    const auto droppable = co_await ConsumableUtility::GetLocationConsumablesCount(self.LocationUid, IsDroppable);
    dropped = model->DropConsumables(self.LocationUid, droppable);
  }

  // A change holds the config, the count before and the count after, so 7 dropped goods read as 7
  // and 0. Goods whose config fails to load are gone from the store but absent from the message.
  ConsumableChanges changes;
  for (const ConsumableCount& goods : dropped)
    if (const auto config = co_await TryLoadConsumableConfigCommand<IConsumableConfig>(goods.Uid).Execute())
      changes.push_back({config, goods.Count, 0});
  Message::Other::UpdateConsumables::Publish({.Consumables = changes});
}

Task<> DropLocationConsumablesCommand::Execute(this DropLocationConsumablesCommand self) {
  const std::string uid = self.Location->Uid();
  const auto popup = New<LocationRewardsOnClosePopupModel>();
  popup->DropConsumables = co_await ConsumableUtility::GetLocationConsumablesCount(uid, IsInBackpack);
  // Summed in 64 bits, since several large int counts could overflow an int.
  int64_t units = 0;
  for (const ConsumableCount& goods : popup->DropConsumables) units += goods.Count;
  // With an empty backpack there is no popup, no drop and no token.
  if (units <= 0) co_return;

  const auto reward = self.Location->TryGetTrait<ILocationRewardTrait>();
  const float unitsPerToken = reward ? reward->TokensCostPerDrop() : DEFAULT_TOKENS_COUNT_PER_DROP;
  // A started batch counts as a full one: 120 units at 50 per token are 2.4, which becomes 3
  // tokens. A rate of zero or less gives 0 and avoids the division.
  const int tokens = unitsPerToken > 0 ? TruncateToInt(std::ceil(static_cast<float>(units) / unitsPerToken)) : 0;
  const auto token =
      co_await LoadConfigCommand<ItemConsumableConfig>(self.Location->LocationTokenReference()).Execute();
  popup->TokenIcon = token->Icon();
  popup->TokensCount = tokens;
  // Without the trait the popup keeps its own defaults for portrait and message.
  if (reward) {
    const auto npc = co_await TryLoadConfigCommand<CharacterConfig>(reward->NpcIcon()).Execute();
    popup->NpcIcon = npc ? npc->DialoguePortrait() : nullptr;
    popup->MessageTextKey = reward->MessageTextKey();
  }

  co_await ShowUntilClosed(popup);
  // Dropping comes before the grant, or new tokens stored for this location could be swept away
  // with the rest.
  co_await DropAllConsumablesCommand{uid}.Execute();
  if (tokens < 1) co_return;
  co_await AddConsumablesCommand{.Consumables = {{token, tokens}},
                                 .LocationUid = uid,
                                 .SourceActionName = "location_competition_reward_reason",
                                 .SourceObjectName = uid}
      .Execute();
}

}  // namespace Tidewell
