/*
 * Turns the regatta's settings into a calendar of dated entries and answers lookups on leagues,
 * seasons, shops and rewards. Initialize loads the task tables and then calls Prepare, which walks
 * the season cycle from the first start date and keeps the slots near the present. GetRegattaInfo
 * and GetLastStartTimesInSeason read that calendar, so they find nothing before Initialize has
 * finished. Validate checks the content for gaps that would otherwise surface as exceptions or
 * empty results during play.
 */
#include "game/regatta/config/regatta_config.h"

#include <algorithm>

#include "base/async/when.h"
#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/configs/drop_option_random.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/profile/service/i_profile_service.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/config/regatta_task_factory.h"
#include "game/regatta/logic/regatta_models.h"

namespace Tidewell {

float RegattaLeagueConfig::GetDifficultyRate(const std::string& difficultyUid) const {
  const auto rate = std::ranges::find(_difficultyRates, difficultyUid, &RegattaLeagueDifficultyRate::DifficultyUid);
  return rate == _difficultyRates.end() ? 0 : rate->DifficultyRate();
}

std::optional<std::vector<Ref<RegattaCheckpointConfig>>> RegattaCheckpointsConfig::GetRegattaCheckpointConfigs(
    const std::string& season) const {
  // An unlisted season gives nullopt, which differs from a listed season whose course is empty.
  if (std::ranges::find(_seasons, season) == _seasons.end()) return std::nullopt;
  return _regattaCheckpointConfigs;
}

DateTime RegattaConfig::FirstRegattaStartDate() const {
  return DateTime::UnixEpoch() + Seconds(_firstRegattaStartDate);
}

Task<> RegattaConfig::Initialize() {
  std::vector<Task<>> loads;
  for (const Ref<RegattaSeasonTasksConfig>& tasks : _regattaSeasonTasksConfigs) loads.push_back(tasks->Initialize());
  // The loads are all started before the wait, and the calendar is built only once every one of
  // them has finished.
  co_await WhenAll(std::move(loads));
  Prepare();
}

// Walks every slot since the first start date, even those too old to keep, because which season a
// slot belongs to follows only from counting through the cycle. With a season A of 2 regattas and
// a season B of 1, the slots run A0, A1, B0, A0 and so on, one interval apart.
void RegattaConfig::Prepare() {
  const DateTime now = ITimeService::Now();
  const TimeSpan interval = RegattasInterval();
  const TimeSpan duration = RegattasDuration();
  DateTime start = FirstRegattaStartDate();

  // The player's current regatta may lie well in the past, so the window is anchored at its start
  // to keep its entry findable. A start at the Unix epoch counts as no regatta, and now is used
  // instead.
  DateTime anchor = now;
  if (const auto model = ProfileServiceUtility::GetModel<ICurrentRegattaModel>())
    if (model->StartTime() != DateTime::UnixEpoch()) anchor = model->StartTime();

  int maxRegattas = 0;
  for (const Ref<RegattaSeasonConfig>& season : _regattaSeasons.RegattaSeasonConfigs())
    maxRegattas = std::max(maxRegattas, season->RegattasNumber());
  // The loop below has no end condition of its own. One season with a regatta and a positive
  // interval make sure that start keeps growing until it passes windowEnd; they also rule out an
  // empty cycle, for which the modulo would divide by zero.
  if (maxRegattas <= 0 || interval <= TimeSpan::zero())
    throw ContentError("Regatta/Config: the season cycle holds no regatta (_regattaSeasons, _regattasIntervalSec)");

  // Reaches back by the longest season, so the first regatta of the season around the anchor is
  // kept as well and gives that season its start date. With 4 regattas at most and an interval of
  // 7 days, the window runs from 28 days before the anchor to 84 days after now.
  const DateTime windowStart = anchor - interval * maxRegattas;
  const DateTime windowEnd = now + interval * (3 * maxRegattas);

  _regattaSeasonInfos.clear();
  DateTime seasonStart = now;
  DateTime previousEnd = DateTime::Min();
  const auto& seasons = _regattaSeasons.RegattaSeasonConfigs();
  for (size_t index = 0;; index = (index + 1) % seasons.size()) {
    const Ref<RegattaSeasonConfig>& season = seasons[index];
    bool done = false;
    for (int k = 0; k < season->RegattasNumber() && !done; ++k) {
      // Slots before the window get no entry, but the steps below still run for them to keep the
      // cycle and the dates in step.
      if (start >= windowStart) {
        if (k == 0) seasonStart = start;
        _regattaSeasonInfos.push_back(New<RegattaSeasonInfo>(start, start + duration, Ref<RegattaConfig>(this), season,
                                                             k, previousEnd, seasonStart));
      }
      // Updated for skipped slots too, so the first entry kept knows the real end of the slot
      // before it. Only the very first slot of all gets DateTime::Min.
      previousEnd = start + duration;
      start += interval;
      done = start > windowEnd;
    }
    if (done) break;
  }

  // A season's end is known only once its last regatta turns up, so entries wait here and then all
  // receive that date. If the window cuts the final season short, its entries keep the value from
  // their constructor, their own end date.
  std::vector<Ref<RegattaSeasonInfo>> pending;
  for (const Ref<RegattaSeasonInfo>& info : _regattaSeasonInfos) {
    pending.push_back(info);
    if (!info->IsLastOfSeason()) continue;
    for (const Ref<RegattaSeasonInfo>& entry : pending) entry->SetEndSeasonDate(info->EndDate());
    pending.clear();
  }
}

// Ends the entries' timers but leaves the entries in the list.
void RegattaConfig::Release() {
  for (const Ref<RegattaSeasonInfo>& info : _regattaSeasonInfos) info->Dispose();
}

Ref<RegattaSeasonInfo> RegattaConfig::GetRegattaInfo(DateTime start) const {
  for (const Ref<RegattaSeasonInfo>& info : _regattaSeasonInfos)
    if (info->StartDate() == start) return info;
  Log::Error(Format("[Regatta] No info for regatta {0}", start.ToText()));
  return nullptr;
}

// Entries belong to one season when they share its start date. For the third regatta of a season
// this gives three starts, oldest first, with its own as the last.
std::vector<DateTime> RegattaConfig::GetLastStartTimesInSeason(const Ref<RegattaSeasonInfo>& info) const {
  std::vector<DateTime> starts;
  for (const Ref<RegattaSeasonInfo>& entry : _regattaSeasonInfos)
    if (entry->StartSeasonDate() == info->StartSeasonDate() && entry->StartDate() <= info->StartDate())
      starts.push_back(entry->StartDate());
  return starts;
}

DateTime RegattaConfig::GetLastRegattaStartTime() const {
  // With an interval of 100 s and 250 s elapsed, 250 / 100 gives 2 slots and the result is the
  // origin plus 200 s. An interval of 0 yields the origin instead of a division by zero.
  const int64_t elapsed = std::chrono::duration_cast<Seconds>(ITimeService::Now() - FirstRegattaStartDate()).count();
  const int64_t slots = _regattasIntervalSec == 0 ? 0 : elapsed / _regattasIntervalSec;  // Toward zero.
  return FirstRegattaStartDate() + RegattasInterval() * slots;
}

Ref<RegattaSeasonTasksConfig> RegattaConfig::GetRegattaSeasonTasksConfig(const std::string& season) const {
  for (const Ref<RegattaSeasonTasksConfig>& tasks : _regattaSeasonTasksConfigs)
    if (tasks && std::ranges::find(tasks->Seasons(), season) != tasks->Seasons().end()) return tasks;
  return nullptr;
}

const SeasonShopConfig* RegattaConfig::TryGetShopConfigBySeason(const std::string& season) const {
  const auto shop = std::ranges::find(_seasonShopConfigs, season, &SeasonShopConfig::Season);
  return shop == _seasonShopConfigs.end() ? nullptr : &*shop;
}

// An unlisted place, a place without a drop table and a draw that yields nothing all end in an
// empty list.
std::vector<ConsumableInfo> RegattaConfig::GetRewardsForPlace(int place) const {
  const auto reward = std::ranges::find(_regattaWinnerRewardConfigs, place, &RegattaWinnerRewardConfig::Place);
  if (reward == _regattaWinnerRewardConfigs.end() || !reward->DropOptionsRandom()) return {};
  return reward->DropOptionsRandom()->GetRandomConsumables().value_or(std::vector<ConsumableInfo>{});
}

std::vector<std::string> RegattaConfig::Validate() const {
  std::vector<std::string> errors;
  const auto& seasons = _regattaSeasons.RegattaSeasonConfigs();
  // Prepare throws for such a cycle, so this reports it beforehand.
  if (std::ranges::none_of(seasons, [](const auto& season) { return season && season->RegattasNumber() > 0; }))
    errors.push_back("_regattaSeasons: the cycle needs a season with _regattasNumber above 0");
  for (size_t i = 0; i < _regattaLeagueConfigs.size(); ++i)
    if (_regattaLeagueConfigs[i].Uid() != static_cast<int>(i) + 1)
      errors.push_back(Format("_regattaLeagueConfigs: entry {0} must be league {1}", i, i + 1));
  // TryCalculateCheckpoints throws when a league asks for more buoys than the course has, so the
  // course must be long enough for the most demanding league.
  int mostCheckpoints = 0;
  for (const RegattaLeagueConfig& league : _regattaLeagueConfigs)
    mostCheckpoints = std::max(mostCheckpoints, league.Checkpoints());
  if (_regattaCheckpointsConfig.Count() < static_cast<size_t>(mostCheckpoints))
    errors.push_back("_regattaCheckpointsConfig: fewer buoys than a league's _checkpoints");
  // A buoy draws its card when the race is first answered.
  const auto& buoys = _regattaCheckpointsConfig.Configs();
  for (size_t i = 0; i < buoys.size(); ++i) {
    if (!buoys[i]) continue;
    const auto& cards = buoys[i]->CheckpointDropRandoms();
    if (cards.empty()) errors.push_back(Format("_regattaCheckpointsConfig: buoy {0} has no cards to draw", i));
    for (size_t j = 0; j < cards.size(); ++j) {
      const RegattaCheckpointDropItem& card = cards[j].DropItem();
      if (!card.ItemConsumableConfig())
        errors.push_back(Format("_regattaCheckpointsConfig: card {0} of buoy {1} has no good", j, i));
      if (card.Count() == 0 && card.Counts().empty())
        errors.push_back(
            Format("_regattaCheckpointsConfig: card {0} of buoy {1} has neither a count nor counts", j, i));
    }
  }
  for (const Ref<RegattaSeasonConfig>& season : seasons) {
    if (!season) continue;
    // A season missing from the buoy table makes TryCalculateCheckpoints throw in the middle of a
    // race, not at load.
    if (!_regattaCheckpointsConfig.GetRegattaCheckpointConfigs(season->Uid()))
      errors.push_back("_regattaCheckpointsConfig: no buoys for the season " + season->Uid());
    if (!GetRegattaSeasonTasksConfig(season->Uid()))
      errors.push_back("_regattaSeasonTasksConfigs: no task table for the season " + season->Uid());
  }
  // The shop takes the price of an entry, and hands over its decoration or its good.
  for (const SeasonShopConfig& shop : _seasonShopConfigs)
    for (size_t i = 0; i < shop.ShopItems().size(); ++i) {
      const RegattaSeasonShopItem& item = shop.ShopItems()[i];
      if (!item.CostConsumable().ItemConsumableConfig)
        errors.push_back(Format("_seasonShopConfigs: entry {0} of the season {1} has no price", i, shop.Season()));
      // Either a building or a good is enough; only an entry with neither is reported.
      if (!item.LocationItem() && !item.ConsumableInfo().ItemConsumableConfig)
        errors.push_back(Format("_seasonShopConfigs: entry {0} of the season {1} sells nothing", i, shop.Season()));
    }
  return errors;
}

REGISTER_STORED(RegattaSeasonConfig);
REGISTER_STORED(RegattaCheckpointConfig);
REGISTER_CHECKED_STORED(RegattaConfig);

}  // namespace Tidewell
