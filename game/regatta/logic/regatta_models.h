#pragma once

#include <cstdint>
#include <vector>

#include "base/time/date_time.h"
#include "game/profile/models/base_model.h"
#include "game/profile/models/model_property.h"

namespace Tidewell {

class NeighborhoodModel;
class RegattaConfig;

// The player's progress in the regatta they take part in, under "currentRegatta" of the state.
class ICurrentRegattaModel : public BaseModel {
public:
  using BaseModel::BaseModel;

  static constexpr char TASK_COUNTER_KEY[] = "task_counter";
  static constexpr char START_TIME_KEY[] = "startTime";
  static constexpr char CHECK_POINT_REWARDS_TAKEN_KEY[] = "checkPointRewardsTaken";
  static constexpr char PLACE_REWARDS_TAKEN_KEY[] = "placeRewardsTaken";
  static constexpr char SEASON_REWARD_TAKEN_KEY[] = "seasonRewardTaken";
  static constexpr char SHUFFLES_HISTORY_KEY[] = "shufflesHistory";
  static constexpr char START_POPUP_SHOWN_KEY[] = "startPopupShown";
  static constexpr char BOUGHT_KEY[] = "bought";
  static constexpr char UNREPORTED_DONE_TASK_KEY[] = "unreportedDoneTask";

  // The progress of the task the player is doing.
  MODEL_VALUE(int32_t, TaskCounter, TASK_COUNTER_KEY);
  MODEL_VALUE(int32_t, TasksBought, BOUGHT_KEY);
  // The start of the regatta the other keys belong to; the Unix epoch for none.
  virtual DateTime StartTime() const = 0;
  virtual void SetStartTime(DateTime start) = 0;
  MODEL_VALUE(bool, CheckPointRewardsTaken, CHECK_POINT_REWARDS_TAKEN_KEY);
  MODEL_VALUE(bool, PlaceRewardsTaken, PLACE_REWARDS_TAKEN_KEY);
  // The season's final reward, when this regatta closed its season.
  MODEL_VALUE(bool, SeasonRewardTaken, SEASON_REWARD_TAKEN_KEY);
  MODEL_VALUE(bool, StartPopupShown, START_POPUP_SHOWN_KEY);
  // The player's task done whose report has not been answered yet, or -1: it is sent again, and its tokens come once
  // the server has taken it.
  MODEL_VALUE(int32_t, UnreportedDoneTask, UNREPORTED_DONE_TASK_KEY, -1);
  // One entry per shuffle of the reward cards: the buoys it drew again.
  virtual std::vector<std::vector<int32_t>> FlashShuffles() const = 0;
  virtual void SetFlashShuffles(const std::vector<std::vector<int32_t>>& shuffles) = 0;
};

// The season's marks of a location, under its "regatta": what the season shop sold, and the clan's last place.
class IRegattaModel : public BaseModel {
public:
  using BaseModel::BaseModel;

  static constexpr char SEASON_BOUGHT_KEY[] = "seasonBought";
  static constexpr char SEASON_SHOP_START_TIME_KEY[] = "seasonShopStartTime";
  static constexpr char LAST_PLACE_KEY[] = "lastPlace";
  static constexpr char SEASON_SHOP_SEEN_KEY[] = "seasonShopSeen";
  static constexpr char SEASON_REGATTA_SEEN_KEY[] = "seasonRegattaSeen";

  // A null entry reads as 0.
  virtual std::vector<int32_t> SeasonBought() const = 0;
  virtual void SetSeasonBought(const std::vector<int32_t>& ids) = 0;
  virtual DateTime SeasonShopStartTime() const = 0;
  virtual void SetSeasonShopStartTime(DateTime start) = 0;
  // Written by the clan server only.
  MODEL_VALUE(int32_t, LastPlace, LAST_PLACE_KEY);
  MODEL_VALUE(bool, SeasonShopSeen, SEASON_SHOP_SEEN_KEY);
  MODEL_VALUE(bool, SeasonRegattaSeen, SEASON_REGATTA_SEEN_KEY);
};

namespace RegattaUtilities {

// The regattas of the calendar that start between the two dates, both included; 0 unless the end is later.
int GetSeasonRegattasBetweenDates(const RegattaConfig& config, DateTime start, DateTime end);
// The league a clan starts a new regatta in, one down for every regatta it skipped after its last.
int RecalculatedRegattaCurrentLeagueWithSkippedRegattas(const Ref<NeighborhoodModel>& clan, const RegattaConfig& config,
                                                        DateTime newStart);

}  // namespace RegattaUtilities

}  // namespace Tidewell
