#include "game/economy/levels/level_commands.h"

#include <algorithm>
#include <map>

#include "base/async/scope_guard.h"
#include "base/async/task_source.h"
#include "base/async/when.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/grant_with_mark_command.h"
#include "game/economy/consumables/configs/item_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/camera/camera_service.h"
#include "game/profile/player/consumables_collection_model.h"
#include "game/profile/player/custom_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/rewards/popups/reward_list_popups.h"

namespace Tidewell {

namespace {

Ref<IConsumablesCollectionModel> RecordedRewards() {
  return ProfileServiceUtility::GetModel<ICustomModel>()->Rewards();
}

// A uid without a config stays recorded, for a later version that knows it. What a popup that waits or shows will pay
// when collected can be left out: it is that popup's to pay.
Task<std::vector<ConsumableAmount>> LoadRecordedRewards(bool leavesPopupsTheirs) {
  std::vector<ConsumableAmount> rewards;
  ConsumableCounts recorded = ToConsumableCounts(*RecordedRewards()->Consumables());
  if (leavesPopupsTheirs) {
    const auto held = Session::Provider::Get<IUserLevelProvider>()->RewardsHeldByPopups();
    for (auto& [uid, count] : recorded)
      if (const auto it = held.find(uid); it != held.end()) count -= it->second;
    std::erase_if(recorded, [](const ConsumableCount& entry) { return entry.Count < 1; });
  }
  for (const auto& [uid, count] : recorded) {
    if (const auto config = co_await ConsumableUtility::GetConsumableConfig(uid))
      rewards.push_back({config, count});
    else
      Log::Warning("An unreceived reward has no config: " + uid);
  }
  co_return rewards;
}

// Strikes the goods taken off the record's sources: off the given source's first, then off the oldest.
void StrikeSources(const std::vector<ConsumableAmount>& taken, const RewardSource& from) {
  const auto custom = ProfileServiceUtility::GetModel<ICustomModel>();
  Json sources = custom->RewardSources();
  if (sources.Items().empty()) return;
  const auto isFrom = [&from](const Json& entry) {
    return !from.TextKey.empty() && entry.Get<std::string>("text", "") == from.TextKey &&
           entry.Get<std::string>("tag", "") == from.TagName && entry.Get<std::string>("value", "") == from.TagValue;
  };
  for (const auto& [config, count] : taken) {
    int left = count;
    for (const bool preferred : {true, false})
      for (Json& entry : sources.Items()) {
        Json* goods = entry.Find("goods");
        if (left < 1 || !goods || !goods->IsObject() || (preferred && !isFrom(entry))) continue;
        const int held = goods->Get<int>(config->Uid(), 0);
        const int struck = std::min(held, left);
        if (struck < 1) continue;
        left -= struck;
        if (held == struck)
          goods->Remove(config->Uid());
        else
          goods->Set(config->Uid(), held - struck);
      }
  }
  std::erase_if(sources.Items(), [](const Json& entry) {
    const Json* goods = entry.Find("goods");
    return !goods || goods->Size() == 0;
  });
  custom->SetRewardSources(sources);
}

// Strikes off the record as much of each as it still holds, and answers that.
std::vector<ConsumableAmount> TakeFromRecord(const std::vector<ConsumableAmount>& wanted, const RewardSource& from) {
  const auto record = RecordedRewards();
  std::vector<ConsumableAmount> taken;
  for (const auto& [config, count] : wanted) {
    const int owed = std::min(count, record->TryGetCount(config->Uid()).value_or(0));
    if (owed < 1) continue;
    record->RemoveCount(config->Uid(), owed);
    taken.push_back({config, owed});
  }
  StrikeSources(taken, from);
  return taken;
}

// One line for each source of what the list pays, oldest first, each naming as much of its goods as the list holds;
// what is left came without a named source (a record kept before sources were). Empty when none is named.
std::string NameSources(const std::vector<ConsumableAmount>& listed) {
  std::map<std::string, int> left;
  std::map<std::string, Ref<ItemConsumableConfig>> configs;
  for (const auto& [config, count] : listed)
    if (const auto item = As<ItemConsumableConfig>(config)) {
      left[item->Uid()] += count;
      configs[item->Uid()] = item;
    }
  std::string lines;
  for (const Json& entry : ProfileServiceUtility::GetModel<ICustomModel>()->RewardSources().Items()) {
    const Json* goods = entry.Find("goods");
    const std::string text = entry.Get<std::string>("text", "");
    if (!goods || !goods->IsObject() || text.empty()) continue;
    EffectUtility::Attachments named;
    for (const auto& member : goods->Members()) {
      const auto found = left.find(member.Key);
      const int count = found == left.end() ? 0 : std::min(found->second, member.Value.As<int>());
      if (count < 1) continue;
      found->second -= count;
      named.push_back(New<ItemConsumableAttachment>(configs[member.Key], count));
    }
    if (named.empty()) continue;
    const std::string tag = entry.Get<std::string>("tag", "");
    const std::string source =
        tag.empty() ? LocalizationUtility::Localize(text)
                    : LocalizationUtility::LocalizeWithTag(text, tag, entry.Get<std::string>("value", ""));
    if (!lines.empty()) lines += "\n";
    lines += LocalizationUtility::Localize(
        "reward.unreceived.from",
        {LocalizationTag::Plain("source", source), LocalizationTag::Plain("goods", EffectUtility::InWords(named))});
  }
  return lines;
}

void FlyRewards(const std::vector<ConsumableAmount>& rewards, std::optional<Vector3> position) {
  EffectUtility::Attachments goods;
  for (const auto& [config, count] : rewards)
    if (const auto item = As<ItemConsumableConfig>(config)) goods.push_back(New<ItemConsumableAttachment>(item, count));

  if (position)
    EffectUtility::CreateSprayedConsumableEffectsOverlay(*position, goods);
  else
    EffectUtility::CreateDefaultConsumableEffects(Session::Service::Get<ICameraService>()->GetWorldCenter(), goods);
}

void GrantRemainingRewards() {
  ProcessUnreceivedRewardCommand{.SourceActionName = LevelUpSourceAction}.Execute().Forget();
}

}  // namespace

Task<ConsumableChanges> PayOwedRewards(AddConsumablesCommand grant, RewardSource from) {
  return GrantWithMarkCommand{.Grant = std::move(grant),
                              .Mark = [from = std::move(from)](auto& goods) { goods = TakeFromRecord(goods, from); }}
      .Execute();
}

Task<int> GetCurrentLevelCommand::Execute() const {
  return Task<int>::FromResult(Session::Provider::Get<IUserLevelProvider>()->LevelCount());
}

Task<> AddLevelCommand::Execute(this AddLevelCommand self) {
  const auto levels = Session::Provider::Get<IUserLevelProvider>();
  const int levelBefore = levels->LevelCount();
  {
    const ScopeGuard restore([&, shows = levels->ShowRewardPopups()] { levels->SetShowRewardPopups(shows); });
    levels->SetShowRewardPopups(false);
    for (int added = 0; added < self.LevelCount && levels->LevelCount() < levels->LevelCap(); ++added)
      co_await levels->IncreaseLevel();
  }
  if (self.ShowPopup && levels->GiveOutRewards() && levels->LevelCount() > levelBefore)
    co_await levels->ShowLevelUpPopup(levels->LevelCount(), &GrantRemainingRewards);
  else
    GrantRemainingRewards();
}

Task<> ShowUserLevelUpPopupsCommand::Execute(this ShowUserLevelUpPopupsCommand self) {
  std::ranges::sort(self.AchievedLevels);
  std::vector<Task<>> closings;
  for (const int level : self.AchievedLevels) {
    const TaskSource<> closed;
    closings.push_back(closed.GetTask());
    co_await Session::Provider::Get<IUserLevelProvider>()->ShowLevelUpPopup(level, [closed] { closed.Complete(); });
  }
  co_await WhenAll(closings);
}

Task<> ShowDeliveredAtStartCommand::Execute(this ShowDeliveredAtStartCommand self) {
  const auto list = New<CompactRewardPopupModel>();
  for (const auto& [config, count] : self.Goods)
    if (const auto item = As<IItemConfig>(config)) list->Rewards.push_back({.Count = count, .ItemConfig = item});
  list->HeaderLocalizationKey = "reward.unreceived.title";
  list->CompensationTextLocalizationKey = std::move(self.ReasonLocalizationKey);
  list->CompensationTextTags = std::move(self.ReasonTags);
  co_await ShowElementCommand(list, false).Execute();
}

Task<> ProcessUnreceivedRewardCommand::Execute(this ProcessUnreceivedRewardCommand self) {
  if (!self.RequiredConsumables) self.RequiredConsumables = co_await LoadRecordedRewards(self.ListsFirst);
  // The record is struck off only when the list closes: a restart meanwhile shows it again.
  if (self.ListsFirst && !self.RequiredConsumables->empty()) {
    const auto list = New<CompactRewardPopupModel>();
    for (const auto& [config, count] : *self.RequiredConsumables)
      list->Rewards.push_back({.Count = count, .ItemConfig = As<IItemConfig>(config)});
    list->HeaderLocalizationKey = "reward.unreceived.title";
    // The sources, where the record names them, say more than the general text.
    if (std::string sources = NameSources(*self.RequiredConsumables); !sources.empty()) {
      list->CompensationTextLocalizationKey = "reward.unreceived.message_from";
      list->CompensationTextTags = {LocalizationTag::Plain("sources", std::move(sources))};
    } else {
      list->CompensationTextLocalizationKey = "reward.unreceived.message";
    }
    // A session that ends while the list shows leaves the record whole, for the next start to list again.
    if (!co_await SafeAwait(ShowElementCommand(list, false).Execute())) co_return;
    const auto closedAt = co_await SafeAwait(list->CompleteSource.GetTask());
    if (!closedAt) co_return;
    self.EffectPosition = *closedAt;
  }
  AddConsumablesCommand grant;
  grant.Consumables = std::move(*self.RequiredConsumables);
  grant.SourceActionName = self.SourceActionName;
  grant.SourceObjectName = self.SourceObjectName;
  // The popup that showed them flies them itself; else the flights come first, or the counters would jump to the
  // total and then fall back as the first icon lands.
  grant.Silent = self.FlownByItsPopup;
  const ConsumableChanges changes = co_await GrantWithMarkCommand{
      .Grant = std::move(grant), .Mark = [&self](auto& goods) {
        goods = TakeFromRecord(goods, self.From);
        if (goods.empty() || self.FlownByItsPopup) return;
        try {
          FlyRewards(goods, self.EffectPosition);
        } catch (const std::exception& error) {
          Log::Error(std::string("The rewards' flights failed: ") + error.what());
        }
      }}.Execute();
  // Flown by its popup, the grant is told once it is made, as every other: the counters already hold the pieces back.
  if (self.FlownByItsPopup && !changes.empty())
    Message::Other::UpdateConsumables::Publish(changes, ConsumableChangeReason{});
}

}  // namespace Tidewell
