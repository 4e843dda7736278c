/*
 * Turns stored grants into started news entries. ChargerRewardsModel reads the "cRewards" array
 * through ReadEntry, and ChargerProvider makes news of the rewards from the saved index onwards,
 * then saves the count as the new index. That index is what tells handled grants from new ones, so
 * the code relies on the array growing at its end and keeping its order.
 */
#include "game/news/charger_rewards.h"

#include <limits>

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/news/news_provider.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/service/i_profile_service.h"
#include "game/profile/state/state_model.h"

namespace Tidewell {
namespace {

// A double loses its fraction and a string is trimmed: 2.9 gives 2 and " 12 " gives 12. Any other
// kind, an unreadable string or a number outside 32 bits gives 0.
int CountOf(const Json& value) {
  std::optional<int64_t> number;
  if (value.IsInteger()) number = value.As<int64_t>();
  if (value.IsDouble()) number = static_cast<int64_t>(value.As<double>());
  if (value.IsString()) number = ParseInteger(Trim(value.String()));
  if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max())
    return 0;
  return static_cast<int>(*number);
}

}  // namespace

class ChargerRewardsModel final : public IChargerRewardsModel {
public:
  using IChargerRewardsModel::IChargerRewardsModel;

  std::vector<Ref<BaseChargerReward>> Rewards() const override {
    std::vector<Ref<BaseChargerReward>> rewards;
    const Json entries = Pipe()->Read<Json>(ModelPath(), Json::Array());
    if (!entries.IsArray()) return rewards;
    // Entries that cannot be read are left out, so positions count only the rewards returned.
    for (const Json& entry : entries.Items())
      if (auto reward = ReadEntry(entry)) rewards.push_back(std::move(reward));
    return rewards;
  }

protected:
  Json::Kind StoredKind() const override { return Json::Kind::Array; }

  Task<> OnInitializeFirstTimeMigration() override {
    if (Pipe()->IsPathExist(ModelPath())) Pipe()->Remove(ModelPath());
    return {};
  }
};

REGISTER_STATE_MODEL(ChargerRewardsModel, "cRewards");

// Each grant becomes one started entry, in array order, the first session after it arrives. The entries are not
// kept: the news provider builds its own from their records.
class ChargerProvider final : public BaseProvider, public IChargerProvider {
  static constexpr char NEWS_UID_FORMAT[] = "CReward_{0}";

  Task<> OnRun() override {
    const auto model = ProfileServiceUtility::GetModel<IChargerRewardsModel>();
    const auto state = ProfileServiceUtility::GetModel<IStateModel>();
    if (!model || !state) co_return;
    const auto rewards = model->Rewards();
    const int count = static_cast<int>(rewards.size());
    if (count == 0) co_return;
    int index = state->ChargerRewardedIndex();
    if (index == count) co_return;
    // With three rewards and a saved index of 1, this makes CReward_1 and CReward_2, and 3 is
    // saved afterwards. The uid comes from the position, so a repeated run gives a grant the same
    // one.
    for (; index < count; ++index) {
      const auto news = rewards.at(index)->ParseToNews(Format(NEWS_UID_FORMAT, index));
      news->SetStarted();
      // Its record is stored; a running timer here would grant beside the provider's own entry.
      news->Release();
    }
    state->SetChargerRewardedIndex(count);
  }

  STORED(ChargerProvider, BaseProvider);
};

REGISTER_STORED(ChargerProvider);

Ref<INews> ChargerReward::ParseToNews(const std::string& newsUid) const {
  return New<ChargerRewardNews>(newsUid, GetRewards(), "");
}

Ref<INews> LocationChargerReward::ParseToNews(const std::string& newsUid) const {
  return New<ChargerRewardNews>(newsUid, _reward->GetRewards(), _locationUid);
}

// {"coin":5} is a plain reward of 5; {"farm":{"coin":5}} is the same reward with "farm" as its
// location. Only the first member is read at each level, and an empty object at either gives null.
Ref<BaseChargerReward> IChargerRewardsModel::ReadEntry(const Json& entry) {
  if (!entry.IsObject() || entry.Members().empty()) return nullptr;
  const JsonMember& first = entry.Members().front();
  if (!first.Value.IsObject()) return New<ChargerReward>(first.Key, CountOf(first.Value));
  if (first.Value.Members().empty()) return nullptr;
  const JsonMember& inner = first.Value.Members().front();
  return New<LocationChargerReward>(first.Key, New<ChargerReward>(inner.Key, CountOf(inner.Value)));
}

}  // namespace Tidewell
