/*
 * Adds the consumables to the custom model's rewards and, when the source has a text key, also to
 * the goods recorded for that source.
 */
#include "game/profile/player/add_level_up_rewards_command.h"

#include "game/profile/models/update_model_command.h"
#include "game/profile/player/consumables_collection_model.h"
#include "game/profile/player/custom_model.h"

namespace Tidewell {

Task<> AddLevelUpRewardsCommand::Execute(this AddLevelUpRewardsCommand self) {
  if (self._consumables.empty()) co_return;
  // Capturing self by reference works because this coroutine's frame holds it until the awaited
  // update is done.
  co_await UpdateModelCommand<ICustomModel>([&](const Ref<ICustomModel>& custom) {
    const auto rewards = custom->Rewards();
    for (const auto& [uid, count] : self._consumables) rewards->AddCount(uid, count);
    if (self._source.TextKey.empty()) return;
    Json sources = custom->RewardSources();
    Json* entry = nullptr;
    // A source is the same only when text, tag and value all match; a missing field counts as
    // empty text.
    for (Json& item : sources.Items())
      if (item.IsObject() && item.Get<std::string>("text", "") == self._source.TextKey &&
          item.Get<std::string>("tag", "") == self._source.TagName &&
          item.Get<std::string>("value", "") == self._source.TagValue)
        entry = &item;
    if (!entry) {
      sources.Add(Json::Object({{"text", self._source.TextKey},
                                {"tag", self._source.TagName},
                                {"value", self._source.TagValue},
                                {"goods", Json::Object()}}));
      // Taken after Add, so that it points at the stored element.
      entry = &sources.Items().back();
    }
    // A source stored without goods of its own takes these.
    Json* goods = entry->Find("goods");
    if (!goods || !goods->IsObject()) goods = &entry->Set("goods", Json::Object());
    // Counts add up: 2 stored and 3 new give 5, and a new uid starts from 0.
    for (const auto& [uid, count] : self._consumables) goods->Set(uid, goods->Get<int>(uid, 0) + count);
    custom->SetRewardSources(sources);
  }).Execute();
}

}  // namespace Tidewell
