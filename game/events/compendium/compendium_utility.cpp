/*
 * Finds an event's compendium quest and pays its rewards, whether the quest runs on its island or
 * is read from the town. In the town the quest is rebuilt from its stored entry; elsewhere the
 * running object is taken from the quests service. A grant gathers the goods of its rewards and
 * hands over one command that adds them and marks the rewards claimed. The updated quest must then
 * go to the table it came from, so the grant first works out which kind of quest it holds.
 * Decorations come back as commands, which the caller has to execute.
 */
#include "game/events/compendium/compendium_utility.h"

#include <algorithm>

#include "game/core/documents/serializable.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/grant_with_mark_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/events/decoration/decoration_reward_commands.h"
#include "game/location/config/location_config.h"
#include "game/location/config/location_description_config.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/location_item_attachment.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/nodes/node.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_model.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell::CompendiumUtility {

namespace {

// The quests are stored with their location: a compendium read or claimed from the town needs its island's table.
Ref<IQuestsModel> QuestsModelOf(const std::string& locationUid) {
  // Goes through the models nested in the location's own model and takes the first that is a
  // quests table. Null means that the player has no model for this location, or that it holds no
  // such table.
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  const auto location = locations ? locations->TryGetLocationModel(locationUid) : nullptr;
  if (!location) return nullptr;
  for (const auto& model : NestedModels::OfLocation().Create(location->ModelPath(), location->Pipe()))
    if (auto quests = As<IQuestsModel>(model)) return quests;
  return nullptr;
}

// Only the first decoration of a reward is given.
Ref<GiveRewardDecorationCommand> DecorationOf(const Ref<ICompendiumQuest>& quest,
                                              const std::vector<Ref<BaseAttachment>>& attachments) {
  // Attachments of other kinds are passed over, and a reward without a location item gives null.
  for (const auto& attachment : attachments) {
    const auto item = As<LocationItemAttachment>(attachment);
    if (!item) continue;
    const auto command = New<GiveRewardDecorationCommand>(item->GetLocationItemConfig(), 1);
    command->AddReason = "quest";
    command->AddReasonContext = quest->Uid();
    command->SkipFlyAnimation = true;
    return command;
  }
  return nullptr;
}

// Where a claim is stored: the table of the location on screen holds the running quest; a copy rebuilt in the town
// goes back to its island's table.
Ref<IQuestsModel> StoreOf(const Ref<ICompendiumQuest>& quest) {
  // Null stands for two cases: the quest is one the service is running, or no stored table has its
  // uid. The quests are compared as objects, because a rebuilt copy carries the same uid as its
  // stored entry and only identity tells it from the running one.
  const auto service = Session::Service::TryGet<IQuestsService>();
  if (service && std::ranges::any_of(service->Quests(), [&](const Ref<IQuest>& running) {
        return running.Get() == As<IQuest>(quest).Get();
      }))
    return nullptr;
  const auto locations = ProfileServiceUtility::GetModel<ILocationsModel>();
  if (!locations) return nullptr;
  // The quest does not say which island it came from, so each location's table is searched and the
  // first with its uid wins.
  for (const auto& location : locations->LocationModels()) {
    const auto quests = location ? QuestsModelOf(location->Uid()) : nullptr;
    if (!quests) continue;
    for (const auto& [uid, stored] : quests->Entries())
      if (uid == quest->Uid()) return quests;
  }
  return nullptr;
}

}  // namespace

// Keeps the order of the attachments and leaves out whatever is not an item consumable, so a
// reward holding only a decoration gives an empty list.
std::vector<Ref<IItemConsumableAttachment>> ConsumablesOf(const std::vector<Ref<BaseAttachment>>& attachments) {
  std::vector<Ref<IItemConsumableAttachment>> consumables;
  for (const auto& attachment : attachments)
    if (auto consumable = As<IItemConsumableAttachment>(attachment)) consumables.push_back(std::move(consumable));
  return consumables;
}

// Null covers a missing description and an invalid reference. The asset is loaded as a plain
// object and then cast, so the caller has to check the result in any case.
Task<Ref<IQuestManagerConfig>> GetLocationQuestsConfig(Ref<ILocationConfig> locationConfig) {
  const auto description = locationConfig ? locationConfig->LocationDescriptionConfig() : nullptr;
  if (!description || !AssetReferenceIsValid(description->QuestsConfigReference())) co_return nullptr;
  co_return As<IQuestManagerConfig>(
      co_await LoadByGuid<Object>(description->QuestsConfigReference(), ErrorHandlingLevel::Low));
}

// Gives the compendium that fits where the player is. The quests config is used only outside the
// town, so a caller in the town may pass null for it.
Task<Ref<ICompendiumQuest>> FindOrCreateCompendiumQuest(Ref<IEventLocationDescriptionConfig> descriptionConfig,
                                                        Ref<IQuestManagerConfig> questsConfig) {
  if (!Alive(descriptionConfig)) co_return nullptr;

  if (LocationUtility::GetCurrentLocationType() == LocationType::Town) {
    // The event's quests do not run in the town: rebuild its compendium from what the player's state holds.
    if (!AssetReferenceIsValid(descriptionConfig->CompendiumQuestConfigReference())) co_return nullptr;
    const auto quests = QuestsModelOf(descriptionConfig->LocationUid());
    if (!quests) co_return nullptr;
    // This copy is not among the service's running quests, which is how a later claim knows to
    // store it in the island's table.
    co_return co_await CreateCompendiumQuest(quests->Entries(), descriptionConfig);
  }

  if (!questsConfig) co_return nullptr;
  const auto service = Session::Service::TryGet<IQuestsService>();
  if (!service) co_return nullptr;
  const auto references = questsConfig->QuestConfigReferenceInfos();
  for (const auto& quest : service->Quests()) {
    const auto compendium = As<ICompendiumQuest>(quest);
    if (!compendium) continue;
    // The service may run compendiums of other configs, so only one whose uid this config lists is
    // accepted.
    const bool listed = std::ranges::any_of(references, [&](const Ref<IQuestConfigReferenceInfo>& info) {
      return info && info->QuestUid() == compendium->Uid();
    });
    if (!listed) continue;
    // The first listed compendium settles the answer: if it is idle or skipped, the result is null
    // and no later quest is tried.
    const QuestState state = compendium->CurrentState();
    co_return state == QuestState::Idle || state == QuestState::Skipped ? nullptr : compendium;
  }
  co_return nullptr;
}

// Decorations that are still unclaimed do not appear here, as only item consumables pass the
// filter.
Task<std::vector<Ref<IItemConsumableAttachment>>> GetUnclaimedConsumables(Ref<ICompendiumQuest> quest) {
  co_return ConsumablesOf(co_await QuestUtility::GetUnclaimedAttachments(quest));
}

// Claims in one grant whatever the points have reached, then runs the decoration commands one
// after another.
Task<> ClaimRewards(Ref<ICompendiumQuest> quest, Vector3 position, std::function<void()> alsoMark) {
  std::vector<Ref<ICompendiumReward>> reached;
  for (const auto& reward : co_await QuestUtility::GetUnclaimedRewards(quest)) {
    // Stops at the first reward beyond the points, so the result depends on the order of the list.
    // With 25 points and rewards at 10, 20 and 30, the first two are taken; anything after the 30
    // would be left, even if it cost less.
    if (co_await quest->EarnedPoints() < reward->CompendiumPoints()) break;
    reached.push_back(reward);
  }
  // Called even when nothing was reached, so alsoMark is passed on in that case as well.
  for (const auto& decoration : co_await GrantRewards(quest, std::move(reached), position, std::move(alsoMark)))
    co_await decoration->Execute();
}

// Pays each reward in the list without looking at its points or its claimed mark. Callers must
// filter first, and must not list a reward twice, or its goods are added twice.
Task<std::vector<Ref<GiveRewardDecorationCommand>>> GrantRewards(Ref<ICompendiumQuest> quest,
                                                                 std::vector<Ref<ICompendiumReward>> rewards,
                                                                 Vector3 position, std::function<void()> alsoMark) {
  std::vector<Ref<IItemConsumableAttachment>> flown;
  std::vector<Ref<GiveRewardDecorationCommand>> decorations;
  AddConsumablesCommand goods{.SourceActionName = "quest", .SourceObjectName = quest->Uid()};
  std::vector<AddConsumablesCommand> decorationGoods;  // Counted in the town's store.
  for (const auto& reward : rewards) {
    for (const auto& consumable : ConsumablesOf(reward->Attachments())) {
      goods.Consumables.push_back({consumable->GetItemConsumableConfig(), consumable->Count()});
      // Kept apart from the goods because the list above is moved into the command, while the
      // flight needs the attachments afterwards.
      flown.push_back(consumable);
    }
    if (const auto decoration = DecorationOf(quest, reward->Attachments())) {
      // The decoration's goods join this grant, and the command is told to skip adding them, or
      // its later execution would count them again. A reward with one consumable and one
      // decoration thus gives one entry in each of the four lists.
      decorationGoods.push_back(decoration->Goods());
      decoration->SkipAddConsumable = true;
      decorations.push_back(decoration);
    }
  }
  // The mark works on its own copies of the quest and rewards, and the store is looked up while
  // the command is built. Within the mark, the rewards are set as claimed before the quest is
  // updated, so the update carries the new marks; alsoMark comes last.
  co_await GrantWithMarkCommand{.Grant = std::move(goods),
                                .Mark =
                                    [quest, rewards, alsoMark, store = StoreOf(quest)](auto&) {
                                      for (const auto& reward : rewards) reward->SetClaimed(true);
                                      UpdateQuestCommand{.Quest = quest, .Model = store}.Execute().Forget();
                                      if (alsoMark) alsoMark();
                                    },
                                .GrantOthers = [decorationGoods] { return GrantEach(decorationGoods); }}
      .Execute();
  // The flight starts only after the grant has been awaited, and is skipped when there is nothing
  // to fly.
  if (!flown.empty()) EffectUtility::CreateOverlayConsumableEffects(position, flown, 0, false);
  co_return decorations;
}

// Rebuilds a quest from its stored entry. Both arguments are taken by value, so they stay valid
// while the config loads.
Task<Ref<ICompendiumQuest>> CreateCompendiumQuest(std::vector<std::pair<std::string, Json>> entries,
                                                  Ref<IEventLocationDescriptionConfig> descriptionConfig) {
  const auto config =
      co_await LoadByGuid<IQuestConfig>(descriptionConfig->CompendiumQuestConfigReference(), ErrorHandlingLevel::Low);
  if (!config) co_return nullptr;
  const auto sharedData = New<SharedData>();
  for (const auto& [uid, stored] : entries) {
    // Only the entry with the config's quest uid is used. If the player has none, the loop ends
    // without a quest and the result is null.
    if (uid != config->QuestUid()) continue;
    const auto quest = As<ICompendiumQuest>(config->CreateQuest());
    if (!quest) continue;
    // The stored state is read in before the quest is initialized, so initialization already sees
    // the player's progress.
    if (const auto serializable = As<ISerializable>(quest)) serializable->TryDeserialize(stored);
    NodeExtensions::Initialize(quest, sharedData);
    co_return quest;
  }
  co_return nullptr;
}

}  // namespace Tidewell::CompendiumUtility
