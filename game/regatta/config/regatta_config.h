/*
 * Describes the regatta's content as a tree of read-only records with RegattaConfig at its root.
 * Small records are held by value, while seasons, buoys and task tables are shared through Ref.
 * Seasons, courses, task tables and shops are tied together by the season's uid, a plain string,
 * so renaming a season means changing it in each of them. The calendar alone is not content:
 * Initialize builds it at run time, and Release disposes its entries.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/time/date_time.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/consumable_info.h"

namespace Tidewell {

class ConsumableConfig;
class DropOptionRandom;
class IConsumableAttachment;
class LocationItemConfig;
class RegattaSeasonInfo;
class RegattaSeasonTasksConfig;

// What a range of places of the season's final ranking receives; both ends count.
class RegattaPlaceRewardConfig {
public:
  // A range of 4 to 10 therefore covers seven places, and a single place has From equal to To.
  int From() const { return _from; }
  int To() const { return _to; }
  const Ref<IConsumableAttachment>& Reward() const { return _reward; }

private:
  int _from = 0;
  int _to = 0;
  Ref<IConsumableAttachment> _reward;

  STORED_RECORD(_from, _to, _reward);
};

// One season of the cycle.
class RegattaSeasonConfig : public virtual Object {
public:
  // The key by which course, task table and shop are found for this season.
  const std::string& Uid() const { return _uid; }
  // The number of slots the season takes in each turn of the cycle. With 0 the calendar passes
  // over it; with 4 its regattas have the indexes 0 to 3.
  int RegattasNumber() const { return _regattasNumber; }
  const std::string& Skin() const { return _skin; }  // The theme's name, which analytics report.
  bool EnableTokens() const { return _enableTokens; }
  const std::vector<RegattaPlaceRewardConfig>& RegattaPlaceRewards() const { return _regattaPlaceRewards; }

private:
  std::string _uid;
  int _regattasNumber = 0;
  std::string _skin;
  bool _enableTokens = false;
  std::vector<RegattaPlaceRewardConfig> _regattaPlaceRewards;

  STORED(RegattaSeasonConfig, Object, _uid, _regattasNumber, _skin, _enableTokens, _regattaPlaceRewards);
};

class RegattaSeasonsConfig {
public:
  int TokensLimit() const { return _tokensLimit; }
  const std::vector<Ref<RegattaSeasonConfig>>& RegattaSeasonConfigs() const { return _regattaSeasonConfigs; }

private:
  int _tokensLimit = 0;
  // The order here is the order of play, and after the last season the cycle starts again with the
  // first. Inserting or moving a season shifts every later slot, past ones included, since slots
  // are counted from the first start date.
  std::vector<Ref<RegattaSeasonConfig>> _regattaSeasonConfigs;

  STORED_RECORD(_tokensLimit, _regattaSeasonConfigs);
};

// The rate for one difficulty group, found by the group's uid through GetDifficultyRate; if a uid
// is listed twice, the first entry counts.
class RegattaLeagueDifficultyRate {
public:
  RegattaLeagueDifficultyRate() = default;
  RegattaLeagueDifficultyRate(std::string uid, float rate) : _difficultyUid(std::move(uid)), _difficultyRate(rate) {}

  const std::string& DifficultyUid() const { return _difficultyUid; }
  float DifficultyRate() const { return _difficultyRate; }

private:
  std::string _difficultyUid;
  float _difficultyRate = 0;

  STORED_RECORD(_difficultyUid, _difficultyRate);
};

// One league; the entry at index i is league i + 1.
class RegattaLeagueConfig {
public:
  int Uid() const { return _uid; }
  // The race takes this many buoys from the front of the season's course: a league with 3 uses the
  // buoys 0 to 2.
  int Checkpoints() const { return _checkpoints; }
  int TasksLimit() const { return _tasksLimit; }
  int LoweringIfPlaceMoreThan() const { return _loweringIfPlaceMoreThan; }
  const std::vector<RegattaLeagueDifficultyRate>& DifficultyRates() const { return _difficultyRates; }

  // 0 for a group the league does not list.
  float GetDifficultyRate(const std::string& difficultyUid) const;

private:
  int _uid = 0;
  int _checkpoints = 0;
  int _tasksLimit = 0;
  int _loweringIfPlaceMoreThan = 0;
  std::vector<RegattaLeagueDifficultyRate> _difficultyRates;

  STORED_RECORD(_uid, _checkpoints, _tasksLimit, _loweringIfPlaceMoreThan, _difficultyRates);
};

// What a race's final place draws.
class RegattaWinnerRewardConfig {
public:
  // Matched exactly, not as a range; the first entry wins if a place is listed twice.
  int Place() const { return _place; }
  // May be empty, in which case GetRewardsForPlace gives no reward.
  const Ref<DropOptionRandom>& DropOptionsRandom() const { return _dropOptionsRandom; }

private:
  int _place = 0;
  Ref<DropOptionRandom> _dropOptionsRandom;

  STORED_RECORD(_place, _dropOptionsRandom);
};

// A good and its amount. The amount is either fixed in Count or taken from Counts, and Validate
// reports a card that fills in neither.
class RegattaCheckpointDropItem {
public:
  const Ref<Tidewell::ItemConsumableConfig>& ItemConsumableConfig() const { return _itemConsumableConfig; }
  int Count() const { return _count; }  // 0: the count is drawn from Counts.
  const std::vector<int>& Counts() const { return _counts; }

private:
  Ref<Tidewell::ItemConsumableConfig> _itemConsumableConfig;
  int _count = 0;
  std::vector<int> _counts;

  STORED_RECORD(_itemConsumableConfig, _count, _counts);
};

// One card of a buoy with its rate; Validate asks for at least one card on each buoy.
class RegattaCheckpointDropRandom {
public:
  float DropRate() const { return _dropRate; }
  const RegattaCheckpointDropItem& DropItem() const { return _dropItem; }

private:
  float _dropRate = 0;
  RegattaCheckpointDropItem _dropItem;

  STORED_RECORD(_dropRate, _dropItem);
};

// One buoy of the course: where it lies for a boat of so many players, and its reward cards.
class RegattaCheckpointConfig : public virtual Object {
public:
  const std::vector<RegattaCheckpointDropRandom>& CheckpointDropRandoms() const { return _checkpointDropRandoms; }
  // The score grows with the crew: a first modifier of 100 and a multiplier of 50 give three
  // players 100 + 3 * 50 = 250. This is plain int arithmetic, so the content's values must keep
  // the result within range.
  int CalculateScore(int players) const { return _firstCheckpointModifier + players * _checkpointMultiplier; }

private:
  int _from = 0;  // Kept for the content's authors.
  int _checkpointMultiplier = 0;
  int _firstCheckpointModifier = 0;
  std::vector<RegattaCheckpointDropRandom> _checkpointDropRandoms;

  STORED(RegattaCheckpointConfig, Object, _from, _checkpointMultiplier, _firstCheckpointModifier,
         _checkpointDropRandoms);
};

// A single course shared by all the listed seasons; the season names decide who may use it and do
// not select between different courses.
class RegattaCheckpointsConfig {
public:
  // The buoys in course order, for the seasons the table lists; none for others.
  std::optional<std::vector<Ref<RegattaCheckpointConfig>>> GetRegattaCheckpointConfigs(const std::string& season) const;
  const std::vector<std::string>& Seasons() const { return _seasons; }
  // Counts the slots of the course, whether or not each Ref in it is set.
  size_t Count() const { return _regattaCheckpointConfigs.size(); }
  const std::vector<Ref<RegattaCheckpointConfig>>& Configs() const { return _regattaCheckpointConfigs; }

private:
  std::vector<Ref<RegattaCheckpointConfig>> _regattaCheckpointConfigs;
  std::vector<std::string> _seasons;

  STORED_RECORD(_regattaCheckpointConfigs, _seasons);
};

// A good or a building of the season shop, its price in tokens and the lowest league that may buy it.
class RegattaSeasonShopItem {
public:
  // Empty for an entry that sells a good, which ConsumableInfo then holds; check this one before
  // using it.
  const Ref<Tidewell::LocationItemConfig>& LocationItem() const { return _locationItem; }
  const Tidewell::ConsumableInfo& ConsumableInfo() const { return _consumableConfig; }
  const Tidewell::ConsumableInfo& CostConsumable() const { return _costConsumable; }
  int League() const { return _league; }
  bool Premium() const { return _premium; }

private:
  Ref<Tidewell::LocationItemConfig> _locationItem;
  Tidewell::ConsumableInfo _consumableConfig;
  Tidewell::ConsumableInfo _costConsumable;
  int _league = 0;
  bool _premium = false;

  STORED_RECORD(_locationItem, _consumableConfig, _costConsumable, _league, _premium);
};

// The entries of one season's shop. The lookup stops at the first shop that carries the season's
// name, so a second one for the same season is not reached.
class SeasonShopConfig {
public:
  const std::string& Season() const { return _season; }
  const std::vector<RegattaSeasonShopItem>& ShopItems() const { return _regattaSeasonShopItems; }

private:
  std::string _season;
  std::vector<RegattaSeasonShopItem> _regattaSeasonShopItems;

  STORED_RECORD(_season, _regattaSeasonShopItems);
};

// Every setting of the regatta: the calendar, seasons, leagues, buoys, task tables, rewards and shops.
class RegattaConfig final : public BaseConfig {
public:
  int TasksNumber() const { return _tasksNumber; }
  int MaxTaskPrice() const { return _maxTaskPrice; }
  float NextRateMultiplier() const { return _nextRateMultiplier; }
  // The content stores times as whole seconds; getters like this one give them a unit, so callers
  // need no conversion.
  TimeSpan RegattaUsualTaskRecreationSeconds() const {
    return std::chrono::seconds(_regattaUsualTaskRecreationSeconds);
  }
  TimeSpan RegattaEndTaskRecreationSeconds() const { return std::chrono::seconds(_regattaEndTaskRecreationSeconds); }
  // How long after its end a regatta still counts as waiting for its results.
  TimeSpan RegattaFinishDelaySeconds() const { return std::chrono::seconds(_regattaFinishDelaySeconds); }
  // The origin of the whole calendar. Changing it or the interval moves every start date, and
  // GetRegattaInfo no longer finds a regatta by a start saved earlier unless the new calendar
  // happens to hold the same date.
  DateTime FirstRegattaStartDate() const;
  TimeSpan RegattasInterval() const { return std::chrono::seconds(_regattasIntervalSec); }
  // Independent of the interval, which alone sets the next start: a duration of 5 days in an
  // interval of 7 leaves 2 days without a race.
  TimeSpan RegattasDuration() const { return std::chrono::seconds(_regattaDurationSec); }
  TimeSpan CreateRegattaDeadlineSec() const { return std::chrono::seconds(_createRegattaDeadlineSec); }
  int FreeShuffles() const { return _freeShuffles; }
  int ShufflePrice() const { return _shufflePrice; }
  const Tidewell::RegattaSeasonsConfig& RegattaSeasons() const { return _regattaSeasons; }
  // The getter bears the name of its type and hides it inside the class, so the type has to be
  // written with its namespace.
  const Tidewell::RegattaCheckpointsConfig& RegattaCheckpointsConfig() const { return _regattaCheckpointsConfig; }
  const std::vector<Ref<RegattaSeasonTasksConfig>>& RegattaSeasonTasksConfigs() const {
    return _regattaSeasonTasksConfigs;
  }
  const std::vector<RegattaLeagueConfig>& RegattaLeagueConfigs() const { return _regattaLeagueConfigs; }

  // The calendar, in start order, from a few regattas back to several seasons ahead.
  const std::vector<Ref<RegattaSeasonInfo>>& RegattaSeasonInfos() const { return _regattaSeasonInfos; }

  // Loads the task tables' items, then builds the calendar.
  Task<> Initialize();
  // Call it when the calendar is no longer needed: it releases the entries' timers, so their end
  // is not announced any more.
  void Release();

  // Needs the exact start date of an entry. Any other date logs an error and gives null, so check
  // the result.
  Ref<RegattaSeasonInfo> GetRegattaInfo(DateTime start) const;
  // Includes the start of the given regatta itself and leaves out the later ones of its season.
  std::vector<DateTime> GetLastStartTimesInSeason(const Ref<RegattaSeasonInfo>& info) const;
  // The start of the slot that holds now, from the calendar's origin alone.
  DateTime GetLastRegattaStartTime() const;
  // Null when no table lists the season; the first table wins if several do.
  Ref<RegattaSeasonTasksConfig> GetRegattaSeasonTasksConfig(const std::string& season) const;
  // The pointer leads into this config's own vector, so do not keep it beyond the config. Null
  // means the season has no shop, which Validate does not report.
  const SeasonShopConfig* TryGetShopConfigBySeason(const std::string& season) const;
  // Asks the drop table again on every call, so keep the result if the same reward is to be shown
  // and then granted.
  std::vector<ConsumableInfo> GetRewardsForPlace(int place) const;

  // The content's rules: a cycle that yields regattas, leagues in order, every season with its tables.
  std::vector<std::string> Validate() const;

private:
  // Needs the profile's regatta model for a window around the player's current race; without one
  // it centres on now. Throws ContentError if the cycle has no regatta or the interval is not
  // positive.
  void Prepare();

  int _tasksNumber = 0;
  int _maxTasksForNotPayingUsers = 0;
  int _maxTaskPrice = 0;
  float _nextRateMultiplier = 0;
  int _regattaUsualTaskRecreationSeconds = 0;
  int _regattaEndTaskRecreationSeconds = 0;
  int _boatStartPositionScores = 0;
  int _regattaFinishDelaySeconds = 0;
  // Seconds since the Unix epoch; being unsigned, it reaches into the year 2106.
  uint32_t _firstRegattaStartDate = 0;
  int _regattasIntervalSec = 0;
  int _regattaDurationSec = 0;
  int _createRegattaDeadlineSec = 0;
  int _freeShuffles = 0;
  int _shufflePrice = 0;
  Tidewell::RegattaSeasonsConfig _regattaSeasons;
  Tidewell::RegattaCheckpointsConfig _regattaCheckpointsConfig;
  std::vector<Ref<RegattaSeasonTasksConfig>> _regattaSeasonTasksConfigs;
  std::vector<RegattaLeagueConfig> _regattaLeagueConfigs;
  std::vector<RegattaWinnerRewardConfig> _regattaWinnerRewardConfigs;
  std::vector<SeasonShopConfig> _seasonShopConfigs;

  // Left out of the STORED list, since Prepare derives it from the clock, the profile and the
  // settings above.
  std::vector<Ref<RegattaSeasonInfo>> _regattaSeasonInfos;

  STORED(RegattaConfig, BaseConfig, _tasksNumber, _maxTasksForNotPayingUsers, _maxTaskPrice, _nextRateMultiplier,
         _regattaUsualTaskRecreationSeconds, _regattaEndTaskRecreationSeconds, _boatStartPositionScores,
         _regattaFinishDelaySeconds, _firstRegattaStartDate, _regattasIntervalSec, _regattaDurationSec,
         _createRegattaDeadlineSec, _freeShuffles, _shufflePrice, _regattaSeasons, _regattaCheckpointsConfig,
         _regattaSeasonTasksConfigs, _regattaLeagueConfigs, _regattaWinnerRewardConfigs, _seasonShopConfigs);
};

}  // namespace Tidewell
