/*
 * Turns the quest uids listed for a location into loaded quest configs. Both lookups find the
 * location's list through one helper, ask the quests service for reference infos, and only then
 * load what those infos point to. Without a config, a list for it or a quests service, they end
 * before anything is loaded.
 */
#include "game/location/config/location_quest_configs.h"

#include <algorithm>
#include <optional>

#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/location/config/location_config.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_configs.h"
#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

namespace {

// The result points into `locationQuests` and lives only as long as that does. If a location is
// listed twice, the first entry wins.
const std::vector<std::string>* QuestsOf(const Ref<ILocationConfig>& config,
                                         const LocationConfigExtensions::LocationQuests& locationQuests) {
  if (!config) return nullptr;
  for (const auto& [locationUid, questUids] : locationQuests)
    if (locationUid == config->Uid()) return &questUids;
  return nullptr;
}

}  // namespace

Task<Ref<IQuestConfig>> LocationConfigExtensions::TryGetQuestConfig(Ref<ILocationConfig> config,
                                                                    LocationQuests locationQuests) {
  // The list is a by-value parameter, kept in the coroutine's frame, so this pointer holds for the
  // whole run.
  const auto questUids = QuestsOf(config, locationQuests);
  const auto quests = Session::Service::TryGet<IQuestsService>();
  if (!questUids || !quests) co_return nullptr;
  Ref<IQuestConfigReferenceInfo> found;
  // A later hit replaces an earlier one: of a, b and c with only a and b known, b is loaded.
  for (const auto& uid : *questUids)
    if (auto info = quests->TryGetQuestConfig(uid)) found = std::move(info);
  if (!found) co_return nullptr;
  co_return co_await Load<IQuestConfig>(found->QuestConfigReference());
}

Task<std::optional<std::vector<Ref<IQuestConfig>>>> LocationConfigExtensions::TryGetQuestConfigs(
    Ref<ILocationConfig> config, LocationQuests locationQuests) {
  const auto questUids = QuestsOf(config, locationQuests);
  const auto quests = Session::Service::TryGet<IQuestsService>();
  if (!questUids || !quests) co_return std::nullopt;
  const auto infos = quests->QuestConfigReferenceInfos();
  std::vector<Ref<IQuestConfigReferenceInfo>> found;
  for (const auto& uid : *questUids) {
    const auto info = std::ranges::find_if(infos, [&](const auto& entry) { return entry->QuestUid() == uid; });
    if (info == infos.end())
      Log::Error("Can't find config reference info with uid " + uid);
    else
      found.push_back(*info);
  }
  if (found.empty()) co_return std::nullopt;
  std::vector<Ref<IQuestConfig>> configs;
  // Loads are awaited one after another, which keeps the order; a uid listed twice gives two
  // entries.
  for (const auto& info : found) configs.push_back(co_await Load<IQuestConfig>(info->QuestConfigReference()));
  co_return configs;
}

}  // namespace Tidewell
