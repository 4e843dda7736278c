/*
 * Stores the parts of the regatta's saved progress that need converting, and works out which
 * league a clan starts in. The two models turn dates into server seconds and lists into JSON
 * arrays under the keys of their interfaces, and they read damaged or absent lists as empty. The
 * league calculation counts calendar entries between two dates and keeps the result within the
 * configured leagues.
 */
#include "game/regatta/logic/regatta_models.h"

#include <algorithm>

#include "base/json/json.h"
#include "game/core/time/time_utility.h"
#include "game/profile/models/nested_models.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/social/clans/neighborhood_model.h"

namespace Tidewell {

namespace {

DateTime ServerDate(uint32_t seconds) { return ToDateTime(seconds); }

class CurrentRegattaModel final : public ICurrentRegattaModel {
public:
  using ICurrentRegattaModel::ICurrentRegattaModel;

  DateTime StartTime() const override { return ServerDate(Read<uint32_t>(START_TIME_KEY)); }
  void SetStartTime(DateTime start) override { Write(START_TIME_KEY, ToServerTime(start)); }

  std::vector<std::vector<int32_t>> FlashShuffles() const override {
    const Json stored = Read<Json>(SHUFFLES_HISTORY_KEY);
    std::vector<std::vector<int32_t>> shuffles;
    if (!stored.IsArray()) return shuffles;
    for (const Json& entry : stored.Items()) {
      // The entry is added before its type is checked, so a malformed one stays as an empty
      // shuffle and the number of shuffles, which GetShufflesLeft counts, is kept.
      std::vector<int32_t>& shuffle = shuffles.emplace_back();
      if (entry.IsArray())
        for (const Json& index : entry.Items()) shuffle.push_back(index.IsNull() ? 0 : index.As<int32_t>());
    }
    return shuffles;
  }

  void SetFlashShuffles(const std::vector<std::vector<int32_t>>& shuffles) override {
    Json stored = Json::Array();
    for (const auto& shuffle : shuffles) {
      Json entry = Json::Array();
      for (int32_t index : shuffle) entry.Add(index);
      stored.Add(std::move(entry));
    }
    Write(SHUFFLES_HISTORY_KEY, stored);
  }
};

class RegattaModel final : public IRegattaModel {
public:
  using IRegattaModel::IRegattaModel;

  std::vector<int32_t> SeasonBought() const override {
    const Json stored = Read<Json>(SEASON_BOUGHT_KEY);
    std::vector<int32_t> ids;
    if (!stored.IsArray()) return ids;
    for (const Json& id : stored.Items()) ids.push_back(id.IsNull() ? 0 : id.As<int32_t>());
    return ids;
  }

  void SetSeasonBought(const std::vector<int32_t>& ids) override {
    Json stored = Json::Array();
    for (int32_t id : ids) stored.Add(id);
    Write(SEASON_BOUGHT_KEY, stored);
  }

  DateTime SeasonShopStartTime() const override { return ServerDate(Read<uint32_t>(SEASON_SHOP_START_TIME_KEY)); }
  void SetSeasonShopStartTime(DateTime start) override { Write(SEASON_SHOP_START_TIME_KEY, ToServerTime(start)); }
};

}  // namespace

int RegattaUtilities::GetSeasonRegattasBetweenDates(const RegattaConfig& config, DateTime start, DateTime end) {
  if (end <= start) return 0;
  return static_cast<int>(std::ranges::count_if(config.RegattaSeasonInfos(), [&](const Ref<RegattaSeasonInfo>& info) {
    return info->StartDate() >= start && info->StartDate() <= end;
  }));
}

int RegattaUtilities::RecalculatedRegattaCurrentLeagueWithSkippedRegattas(const Ref<NeighborhoodModel>& clan,
                                                                          const RegattaConfig& config,
                                                                          DateTime newStart) {
  // Without a clan the league is 1, and league 1 skips the reduction because it cannot fall
  // further.
  int league = clan ? clan->GetLastRegattaSavedLeague() : 1;
  if (league > 1 && clan) {
    const DateTime last = clan->GetLastRegattaTime();
    // The league falls by one less than the count, which includes both end dates: a count of 3
    // takes league 5 to 5 + 1 - 3 = 3. Within one interval of the last regatta nothing is taken
    // off.
    if (last + config.RegattasInterval() < newStart)
      league = league + 1 - GetSeasonRegattasBetweenDates(config, last, newStart);
  }
  const int leagues = static_cast<int>(config.RegattaLeagueConfigs().size());
  // The upper bound is at least 1 even with no leagues configured, since std::clamp needs a lower
  // bound that does not exceed the upper.
  return std::clamp(league, 1, std::max(1, leagues));
}

REGISTER_STATE_MODEL(CurrentRegattaModel, "currentRegatta");
REGISTER_LOCATION_MODEL(RegattaModel, "regatta");

}  // namespace Tidewell
