/*
 * Closes a season and gives the player what was left unclaimed. The finish command leaves the map,
 * collects the rewards still owed, shows them, closes the season and passes the list on to the
 * giving command. That one tries each uid as a consumable, a booster and a decoration in turn. The
 * list, the premium flag and the booster interval are all read before the season is closed, and
 * the giving relies on those copies alone.
 */
#include "game/battle_pass/commands/battle_pass_season_end_commands.h"

#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_state_model.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/ui/battle_pass_finish_popups.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/config/location_config.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

Task<> FinishBattlePassSeasonCommand::Execute(this FinishBattlePassSeasonCommand self) {
  const auto locations = co_await Session::Service::RunAndGet<ILocationService>();
  const auto town = Global::Config::TownLocation();
  // Without a configured town there is nothing to compare with, so the player stays in the current
  // location.
  if (town && locations->GetCurrentLocationUid() != town->Uid()) co_await CloseBattlePassLocationCommand{}.Execute();

  // Temporary boosters end with the season: nothing of them is left to give.
  BattlePassRewards kept;
  for (const auto& reward : BattlePassUtility::GetUnclaimedRewards(*self._battlePass)) {
    const auto booster = co_await TryLoadBoosterConsumableConfigCommand{.Uid = reward->Uid()}.Execute();
    if (booster && Is<ITemporaryBoosterConfig>(booster)) continue;
    kept.push_back(reward);
  }
  const bool premium = self._battlePass->IsPremium();
  const TimeSpan interval = BattlePassUtility::GetExpirationInterval(*self._battlePass);
  // The player sees what is left on the path before it is given, even when nothing is.
  co_await ShowBattlePassFinalReward(kept, premium).Execute();

  // "closed" and the rewards reach the server in one batch, so that a stop between them loses nothing.
  const HeldStateWrites writes("FinishBattlePassSeasonCommand");
  // Writes are held only from here, after the popup, so the time the player spends on it does not
  // delay other saving. The hold lasts to the end of this method and so covers the giving below.
  co_await self._battlePass->FinishSeason();
  self._battlePass->Release();
  // Sent after the release, so that the town button, which redraws on this message, sees the
  // closed season.
  Message::BattlePass::StateUpdated::Publish();
  co_await GiveBattlePassFinalRewardsCommand(std::move(kept), interval).Execute();
}

Task<> GiveBattlePassFinalRewardsCommand::Execute(this GiveBattlePassFinalRewardsCommand self) {
  const auto module = BattlePassLocation::ActiveModule();
  for (const auto& reward : self._rewards) {
    if (!reward) continue;
    // The first kind that accepts the uid wins. Temporary boosters need no check here as they do
    // in a normal claim, because the finish command has already dropped them.
    const bool given = co_await TryAddAsConsumable(reward->Uid(), reward->Count()) ||
                       co_await TryAddAsBooster(reward->Uid(), reward->Count(), self._expirationInterval) ||
                       co_await TryAddAsDecoration(reward->Uid(), reward->Count());
    // A uid that fits no kind is passed over without a message, and the loop goes on to the next
    // reward.
    if (given) Message::BattlePass::Reward::Claimed::Publish(module ? module->BattlePass() : nullptr, reward);
  }
}

Task<bool> GiveBattlePassFinalRewardsCommand::TryAddAsConsumable(std::string uid, int count) {
  const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(uid);
  if (!config) co_return false;
  co_await AddConsumablesCommand{.Consumables = {{config, count}},
                                 .SourceActionName = Global::Analytics::ChangeResourceReasons::BATTLE_PASS_REWARD}
      .Execute();
  co_return true;
}

Task<bool> GiveBattlePassFinalRewardsCommand::TryAddAsBooster(std::string uid, int count, TimeSpan expirationInterval) {
  const auto config = co_await TryLoadBoosterConsumableConfigCommand{.Uid = uid}.Execute();
  if (!config) co_return false;
  // Uses the interval measured before the season closed; the source name stays empty.
  co_await BoosterUtility::AddOrActivateBooster(config, count, "", expirationInterval);
  co_return true;
}

// The full count goes to the stored decorations, with no popup.
Task<bool> GiveBattlePassFinalRewardsCommand::TryAddAsDecoration(std::string uid, int count) {
  const auto found = co_await TryLoadLocationItemConfigCommand<LocationItemConfig>(uid).Execute();
  if (!found.Config) co_return false;
  // The uid has already failed the consumable lookup, so a temporary config is made around it to
  // let the decoration go through the same command as other goods.
  co_await AddConsumablesCommand{.Consumables = {{New<TemporaryConsumableConfig>(uid), count}}}.Execute();
  co_return true;
}

Task<> ClearBattlePassCommand::Execute(this ClearBattlePassCommand) {
  co_await UpdateModelCommand<IBattlePassStateModel>([](const Ref<IBattlePassStateModel>& model) {
    model->Clear();
  }).Execute();
}

}  // namespace Tidewell
