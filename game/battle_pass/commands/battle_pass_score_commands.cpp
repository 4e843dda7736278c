/*
 * Raises the running season's score and hands its rewards to the player. Adding score makes sure
 * the season has a full reward list, picks the rewards whose thresholds were just passed, stores
 * score and unlocks, and only then publishes messages. Claiming tries a reward's uid as a
 * consumable, then a booster, then a decoration, and the first kind that fits grants it. Each of
 * the three passes the goods and the claimed mark to one GrantWithMarkCommand, so the two belong
 * together.
 */
#include "game/battle_pass/commands/battle_pass_score_commands.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/grant_with_mark_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/decoration/decoration_reward_commands.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_service.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/commands/item_description_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"

namespace Tidewell {

namespace {

Ref<IBattlePass> RequireSeason(std::string_view command) {
  const auto season = BattlePassLocation::ActiveSeason();
  if (!season) Log::Warning(std::string(command) + ": no battle pass season is running.");
  return season;
}

// Takes the reward by value, because the callers start this task and forget it, so it can outlive
// their copy. Does nothing when no season is active.
Task<> MarkRewardAsClaimed(Ref<BattlePassReward> reward) {
  if (const auto season = BattlePassLocation::ActiveSeason()) co_await season->RemoveReward(reward);
}

}  // namespace

BattlePassRewards AddBattlePassScoreCommand::GetRewardsBetween(const IBattlePass& season, int min, int max,
                                                               bool& hasFinalReward) {
  hasFinalReward = false;
  BattlePassRewards between;
  if (!season.AllRewards()) return between;
  for (const auto& reward : *season.AllRewards()) {
    if (!reward || reward->Score() <= min || reward->Score() > max) continue;
    between.push_back(reward);
    hasFinalReward = hasFinalReward || reward->IsFinal();
  }
  return between;
}

Task<> AddBattlePassScoreCommand::Execute(this AddBattlePassScoreCommand self) {
  const auto module = BattlePassLocation::ActiveModule();
  const auto season = RequireSeason("AddBattlePassScoreCommand");
  if (!season || !module->LocationEventConfig()) co_return;
  const auto& config = module->LocationEventConfig()->BattlePassConfig();
  const int old = season->Score();
  // Without a final reward the limit is 0, so a score of 0 or more stops here and nothing is
  // added. The same test ends all adding once the final threshold is reached, so this command
  // announces the final reward once.
  const int final = config->FinalReward() ? config->FinalReward()->Score() : 0;
  if (old >= final) co_return;
  // From a score of 90 with a final threshold of 100, adding 30 gives 100, and the rewards at 91
  // to 100 unlock. A negative amount stops at 0 and unlocks nothing, since no threshold lies above
  // the old score and at or below the lower new one.
  const int score = std::clamp(old + self._amount, 0, final);

  // The list is built on the first add and then kept. Each configured reward gives way to the
  // generated one with the same score and type, if there is one. This has to come before
  // GetRewardsBetween, which finds nothing without a list.
  if (!season->AllRewards() || season->AllRewards()->empty()) {
    BattlePassRewards all;
    const auto& generated = season->GenerateRewards();
    for (const auto& reward : config->Rewards()) {
      Ref<BattlePassReward> shown = reward;
      if (generated && !generated->empty())
        for (const auto& drawn : *generated)
          if (drawn->Score() == reward->Score() && drawn->Type() == reward->Type()) {
            shown = drawn;
            break;
          }
      all.push_back(shown);
    }
    season->SetAllRewards(std::move(all));
  }

  bool hasFinalReward = false;
  const BattlePassRewards unlocked = GetRewardsBetween(*season, old, score, hasFinalReward);
  co_await season->SetScore(score);
  co_await season->UnlockRewards(unlocked);
  // Published after both writes, so a listener that counts unclaimed rewards on the first message
  // already finds all of them.
  for (const auto& reward : unlocked) Message::BattlePass::Reward::Unlocked::Publish(season, reward);
  if (hasFinalReward) Message::BattlePass::Reward::UnlockedFinal::Publish(season);
}

Task<> AddBattlePassRewardCommand::Execute(this AddBattlePassRewardCommand self) {
  const auto season = RequireSeason("AddBattlePassRewardCommand");
  if (!season || !self._reward) co_return;
  // The order matters, because || stops at the first kind that accepts the uid. When none does,
  // the error is logged, no Claimed message goes out and this command leaves the reward unclaimed.
  if (co_await self.TryClaimAsConsumable(season) || co_await self.TryClaimAsBooster(season) ||
      co_await self.TryClaimAsDecoration(season)) {
    Message::BattlePass::Reward::Claimed::Publish(season, self._reward);
    co_return;
  }
  Log::Error("Trying to handle unknown type of Battle pass '" + self._reward->Uid() + "' reward.");
}

Task<bool> AddBattlePassRewardCommand::TryClaimAsConsumable(this AddBattlePassRewardCommand self,
                                                            Ref<IBattlePass> season) {
  // A temporary booster may also stand as a consumable in other rewards; won here, it lasts until the season's end.
  if (const auto booster = co_await TryLoadBoosterConsumableConfigCommand{.Uid = self._reward->Uid()}.Execute();
      booster && Is<ITemporaryBoosterConfig>(booster))
    co_return false;
  const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(self._reward->Uid());
  if (!config) co_return false;
  // A uid on the season's special list gets a popup, and the grant below waits until the player
  // has picked the reward up. Any other uid plays an effect that is not waited for.
  const auto& special = season->Config()->SpecialRewards();
  if (std::ranges::find(special, self._reward->Uid()) == special.end())
    self.PlayConsumablesEffect(config, self._reward->Count());
  else
    co_await ShowRewardPopup(self._reward->Uid(), self._reward->Count());
  // Claimed in the write of its goods, whose removal from the pending list is written as it starts.
  co_await GrantWithMarkCommand{
      .Grant = {.Consumables = {{config, self._reward->Count()}},
                .SourceActionName =
                    self._source.empty() ? Global::Analytics::ChangeResourceReasons::BATTLE_PASS_REWARD : self._source},
      .Mark = [reward = self._reward](auto&) { MarkRewardAsClaimed(reward).Forget(); }}
      .Execute();
  co_return true;
}

// The booster is claimed in the write that starts it, before its popup: a quit on the popup must not offer it again.
Task<bool> AddBattlePassRewardCommand::TryClaimAsBooster(this AddBattlePassRewardCommand self, Ref<IBattlePass>) {
  const auto config = co_await TryLoadBoosterConsumableConfigCommand{.Uid = self._reward->Uid()}.Execute();
  if (!config) co_return false;
  co_await GrantWithMarkCommand{
      .Mark = [reward = self._reward](auto&) { MarkRewardAsClaimed(reward).Forget(); },
      .GrantOthers =
          [config, count = self._reward->Count(), source = self._source, lasts = self._expirationInterval] {
            return BoosterUtility::AddOrActivateBooster(config, count, source, lasts);
          }}
      .Execute();
  co_await ShowRewardPopup(self._reward->Uid(), self._reward->Count());
  co_return true;
}

// The whole count, as the item shows it and as the season's end would give it, claimed in the write of its goods.
Task<bool> AddBattlePassRewardCommand::TryClaimAsDecoration(this AddBattlePassRewardCommand self, Ref<IBattlePass>) {
  const auto found = co_await TryLoadLocationItemConfigCommand<LocationItemConfig>(self._reward->Uid()).Execute();
  if (!found.Config) co_return false;
  const auto give = New<GiveRewardDecorationCommand>(found.Config, self._reward->Count());
  if (!self._source.empty()) give->AddReason = self._source;
  co_await GrantWithMarkCommand{.Grant = give->Goods(),
                                .Mark = [reward = self._reward](auto&) { MarkRewardAsClaimed(reward).Forget(); }}
      .Execute();
  // The goods were granted together with the claimed mark just above, so the flag must be set
  // before Execute, or they would be added a second time.
  give->SkipAddConsumable = true;
  co_await give->Execute();
  co_return true;
}

Task<> AddBattlePassRewardCommand::ShowRewardPopup(std::string uid, int count) {
  const auto config = co_await TryLoadItemConfigCommand(uid).Execute();
  const auto description = co_await TryLoadConsumableDescriptionCommand(uid).Execute();
  const auto model = New<GiveRewardPopupModel>();
  model->Attachment = New<ItemAttachment>(config, count);
  model->DescriptionKey = description.DescriptionKey;
  // Waits twice: first for the element command, then for the popup's pick-up signal, so the caller
  // goes on only after the player has taken the reward.
  const TaskSource<> pickedUp = model->PickUpCompletionSource;
  co_await ShowElementCommand(model, true).Execute();
  co_await pickedUp.GetTask();
}

void AddBattlePassRewardCommand::PlayConsumablesEffect(const Ref<ItemConsumableConfig>& config, int count) const {
  const auto cameras = Session::Service::Get<ICameraService>()->Container();
  Vector3 position = _emitterPosition;
  // The emitter stands in the world but the effect is drawn for the UI camera, so the point goes
  // from world to screen and from screen to UI space, with the UI camera's distance as its depth.
  // If a camera is missing, the world position is used unchanged.
  if (cameras && cameras->WorldCamera() && cameras->UiCamera()) {
    const Vector3 screen = cameras->WorldCamera()->WorldToScreenPoint(_emitterPosition);
    const Vector3 ui = cameras->UiCamera()->ScreenToWorldPoint(screen);
    position = Vector3{ui.X, ui.Y, cameras->UiCameraDistance()};
  }
  EffectUtility::CreateOverlayConsumableEffects(
      position, EffectUtility::Attachments{New<ItemConsumableAttachment>(config, count)});
}

}  // namespace Tidewell
