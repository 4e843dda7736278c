/*
 * Works out which goods the compendium still owes, shows them in a popup and, once that closes,
 * claims the open rewards. The list in the popup is for display alone: ClaimRewards is given the
 * quest, not the list. A run with nothing owed calls MarkTaken directly; the others hand
 * `_markTaken` to the claim.
 */
#include "game/events/compendium/give_compendium_rewards_command.h"

#include "base/async/task_source.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/traits/consumable_traits.h"
#include "game/events/compendium/compendium_utility.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/narrative/characters/character_config.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/popups/reward_list_popups.h"

namespace Tidewell {

// The command is taken by value, so its copy lives in the coroutine through each wait and the
// caller's object may go first.
Task<> GiveCompendiumRewardsCommand::Execute(this GiveCompendiumRewardsCommand self) {
  const auto questsConfig = co_await CompendiumUtility::GetLocationQuestsConfig(self._locationConfig);
  if (!Alive(questsConfig)) co_return self.MarkTaken();
  const auto quest = co_await CompendiumUtility::FindOrCreateCompendiumQuest(
      self._locationConfig->LocationDescriptionConfig(), questsConfig);
  if (!quest) co_return self.MarkTaken();

  std::vector<ConsumableCount> drops;
  for (const auto& attachment : co_await CompendiumUtility::GetUnclaimedConsumables(quest))
    drops.push_back({attachment->GetItemConsumableConfig()->Uid(), attachment->Count()});

  if (drops.empty()) {
    // Decorations alone show no list, but are still handed over: the close clears the quest afterwards, and with it
    // whatever was left unclaimed.
    if ((co_await QuestUtility::GetUnclaimedRewards(quest)).empty()) co_return self.MarkTaken();
    // There is no popup whose closing would give a position, so the centre of the screen is used.
    co_await CompendiumUtility::ClaimRewards(quest, CameraUtility::GetCenterOfScreenPosition(), self._markTaken);
    co_return;
  }

  Ref<CharacterConfig> character;
  // The portrait is optional: without the trait or a loaded character the popup gets null, and the
  // claim goes on as usual.
  if (const auto trait = self._locationConfig->TryGetTrait<ILocationRewardTrait>())
    character = co_await TryLoad<CharacterConfig>(trait->NpcIcon());

  // Completed with the position the goods fly from. The claim waits on this and not on the show
  // command, whose task is dropped.
  const TaskSource<Vector3> closed;
  const auto model = New<LocationRewardsOnClosePopupModel>();
  model->DropConsumables = std::move(drops);
  model->NpcIcon = character ? character->DialoguePortrait() : nullptr;
  model->CompleteSource = closed;
  model->MessageTextKey = Global::Localization::Keys::COMPENDIUM_REWARDS_TEXT;
  ShowElementCommand(model, true).Execute().Forget();

  const Vector3 position = co_await closed.GetTask();
  co_await CompendiumUtility::ClaimRewards(quest, position, self._markTaken);
}

}  // namespace Tidewell
