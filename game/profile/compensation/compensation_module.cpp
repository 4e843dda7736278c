/*
 * Pays the player for items: it sums the rewards, shows them in a popup, grants them once the
 * popup is closed, and then flies them from where the popup's list stood. CompensateItem gathers
 * rewards and uids item by item, and CompleteCompensation must come after it to pay the sum.
 * PersonalCompensationModule also has a path of its own, Compensate, which takes the goods from a
 * profile model and leaves the gathered sum alone. Both paths give GiveRewards a callback that
 * strikes the debt off the profile.
 */
#include "game/profile/compensation/compensation_module.h"

#include "base/async/task_source.h"
#include "base/async/when.h"
#include "base/stored/stored_copier.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/grant_with_mark_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/profile/compensation/compensation_config.h"
#include "game/profile/compensation/compensation_model.h"
#include "game/profile/compensation/personal_compensation_model.h"
#include "game/profile/compensation/universal_compensation_popup.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/effect_utility.h"

namespace Tidewell {

namespace {

// Shows the popup and answers where its list stood once the player has closed it.
Task<Vector3> ShowPopup(Ref<UniversalCompensationPopupModel> model) {
  co_await ShowElementCommand(model, true).Execute();
  co_return co_await model->CompleteSource.GetTask();
}

Ref<UniversalCompensationPopupModel> PersonalPopupModel(std::vector<ConsumableInfo> rewards) {
  const auto model = New<UniversalCompensationPopupModel>();
  model->Rewards = std::move(rewards);
  // Without the model the popup still gets its rewards, with empty keys for the three texts.
  const auto personal = ProfileServiceUtility::GetModel<IPersonalCompensationModel>();
  model->HeaderLocalizationKey = personal ? personal->TitleLocalizationKey() : "";
  model->DescriptionLocalizationKey = personal ? personal->DescriptionLocalizationKey() : "";
  model->CompensationTextLocalizationKey = personal ? personal->CompensationLocalizationKey() : "";
  return model;
}

}  // namespace

Task<> BaseCompensationModule::OnInitialize() {
  co_await BaseLogicModule::OnInitialize();
  CompensationConfig = co_await TryLoadAssetCommand<ICompensationConfig>("ICompensationConfig").Execute();
}

void BaseCompensationModule::OnRelease() {
  BaseLogicModule::OnRelease();
  CompensationConfig = nullptr;
  AllRewards.clear();
}

// The group's own rewards join with the first item that has any, and an item without rewards
// leaves them for a later one. With a group reward of 10 and items worth 0, 5 and 3 of the same
// consumable, the sum goes 0, 15, 18.
void BaseCompensationModule::CompensateItem(const CompensationItem& item) {
  if (!_firstRewardAdded && !item.Rewards().empty() && _compensationGroup) {
    CacheRewards(AllRewards, _compensationGroup->Rewards());
    _firstRewardAdded = true;
  }
  CacheRewards(AllRewards, item.Rewards());
  // An item without rewards is noted too, so its uid also leaves the profile's list when the group
  // is paid.
  if (std::ranges::find(_compensatedItemsUIds, item.Uid()) == _compensatedItemsUIds.end())
    _compensatedItemsUIds.push_back(item.Uid());
}

void BaseCompensationModule::CacheRewards(std::vector<ConsumableInfo>& set,
                                          const std::vector<ConsumableInfo>& rewards) {
  for (const ConsumableInfo& reward : rewards) CacheReward(set, reward);
}

// Keeps one entry per consumable config: 5 and then 3 of the same one become a single entry of 8.
void BaseCompensationModule::CacheReward(std::vector<ConsumableInfo>& set, const ConsumableInfo& reward) {
  const auto same = std::ranges::find(set, reward.ItemConsumableConfig, &ConsumableInfo::ItemConsumableConfig);
  if (same != set.end())
    same->Count += reward.Count;
  else
    set.push_back({.ItemConsumableConfig = reward.ItemConsumableConfig, .Count = reward.Count});
}

// Nothing is granted or struck off before the popup's task ends, so a game closed while the popup
// waits leaves the uids in the profile's list.
Task<> BaseCompensationModule::CompleteCompensation() {
  const Vector3 position = co_await OnCompleteCompensation();
  // The callback carries its own copy of the uids, so it does not depend on the member while the
  // grant is awaited.
  co_await GiveRewards(AllRewards, [paid = _compensatedItemsUIds] {
    if (const auto list = ProfileServiceUtility::GetModel<ICompensationModel>())
      for (const std::string& uid : paid) list->Remove(uid);
  });
  ShowFlyRewards(AllRewards, position);
}

// Both parameters are taken by value because they then live in the coroutine's frame: the
// reference that Mark captures stays valid across the await.
Task<> BaseCompensationModule::GiveRewards(std::vector<ConsumableInfo> rewards, std::function<void()> markPaid) {
  co_await GrantWithMarkCommand{
      .Grant = {.Consumables = ToAmounts(rewards), .LocationUid = "town", .SourceActionName = "compensation"},
      .Mark = [&markPaid](auto&) { markPaid(); }}
      .Execute();
}

void BaseCompensationModule::ShowFlyRewards(const std::vector<ConsumableInfo>& rewards, Vector3 position) {
  if (rewards.empty()) return;
  EffectUtility::Attachments attachments;
  for (const ConsumableInfo& reward : rewards)
    attachments.push_back(New<ItemConsumableAttachment>(reward.ItemConsumableConfig, reward.Count));
  // The position is the one the popup answered with, so the pieces start from its list.
  EffectUtility::CreateOverlayConsumableEffects(position, attachments, 0, true);
}

Ref<ICompensationModule> PetsCompensationModule::Clone() const {
  return DeepCopy(Ref<PetsCompensationModule>(const_cast<PetsCompensationModule*>(this)));
}

Task<Vector3> PetsCompensationModule::OnCompleteCompensation() {
  // With nothing to show there is no popup. The zero position goes unused, as ShowFlyRewards
  // returns on an empty list, but CompleteCompensation still runs the grant with its mark.
  if (AllRewards.empty()) co_return Vector3{};
  const auto model = New<UniversalCompensationPopupModel>();
  model->Rewards = AllRewards;
  co_return co_await ShowPopup(model);
}

Ref<ICompensationModule> PersonalCompensationModule::Clone() const {
  return DeepCopy(Ref<PersonalCompensationModule>(const_cast<PersonalCompensationModule*>(this)));
}

Task<Vector3> PersonalCompensationModule::OnCompleteCompensation() {
  if (AllRewards.empty()) co_return Vector3{};
  // Differs from the pets' popup only in its texts, which come from the personal model.
  co_return co_await ShowPopup(PersonalPopupModel(AllRewards));
}

Task<> PersonalCompensationModule::Compensate() {
  // A second entry into the town while the popup waits must not pay the same goods again.
  const auto compensating = _compensating.TryHold();
  if (!compensating) co_return;
  const auto personal = ProfileServiceUtility::GetModel<IPersonalCompensationModel>();
  if (!personal) co_return;
  const auto items = personal->CompensationItems();
  if (items.empty()) co_return;

  std::vector<Task<Ref<ItemConsumableConfig>>> loads;
  for (const auto& [uid, count] : items)
    loads.push_back(TryLoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute());
  // The configs are matched to the items by position, in the order in which the loads were queued.
  const std::vector<Ref<ItemConsumableConfig>> configs = co_await WhenAll(std::move(loads));
  std::vector<ConsumableInfo> rewards;
  // The index moves on past a config that did not load, so the counts stay with their own
  // consumables: configs A, null, C with counts 2, 5, 1 give 2 of A and 1 of C.
  size_t index = 0;
  for (const auto& [uid, count] : items)
    if (const auto& config = configs[index++]) rewards.push_back({.ItemConsumableConfig = config, .Count = count});

  const Vector3 position = co_await ShowPopup(PersonalPopupModel(rewards));
  // The callback holds the model itself, the same one that the items were read from.
  co_await GiveRewards(rewards, [personal] { personal->Clear(); });
  ShowFlyRewards(rewards, position);
}

REGISTER_STORED(BaseCompensationModule);
REGISTER_STORED(PetsCompensationModule);
REGISTER_STORED(PersonalCompensationModule);

}  // namespace Tidewell
