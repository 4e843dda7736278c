#pragma once

#include "game/profile/models/base_model.h"
#include "game/profile/models/model_property.h"

namespace Tidewell {

enum class ThimblesDeskState { Idle, Wait, Away, Initial };
ENUM_NAMES(ThimblesDeskState, Idle, Wait, Away, Initial);

// What lies under one cup; an empty cup has no uid.
struct DailyGiftItem {
  std::string ConsumableUid;
  int Priority = 0;

  // These two follow from the item's place and uid when it is stored.
  int Index = 0;
  bool Active = false;
};

// The cups game of the boat that calls every day.
class IDailyGiftModel : public BaseModel {
public:
  using BaseModel::BaseModel;

  static constexpr char ITEMS_KEY[] = "items";
  static constexpr char AWAY_TIME_KEY[] = "awayTime";
  static constexpr char ARRIVE_TIME_KEY[] = "arriveTime";  // Only the legacy client wrote it.
  static constexpr char TRIES_KEY[] = "tries";
  static constexpr char STATE_KEY[] = "state";
  static constexpr char DIAMOND_TRIES_KEY[] = "diamondTries";
  static constexpr char DIAMOND_SUCCESSES_KEY[] = "diamondSuccesses";
  static constexpr char JACK_POT_TRIES_KEY[] = "jackPotTries";
  static constexpr char JACK_POT_SUCCESSES_KEY[] = "jackPotSuccesses";
  static constexpr char FREE_SHUFFLES_KEY[] = "freeShuffles";
  static constexpr char USE_PRIORITIES_KEY[] = "usePriorities";
  static constexpr char LAST_TRY_TIME[] = "lastTryTime";
  static constexpr char ARRIVING_TIME_OFFSET[] = "arrivingTimeOffset";

  virtual std::vector<DailyGiftItem> Items() const = 0;
  virtual void SetItems(const std::vector<DailyGiftItem>& items) = 0;

  // Initial until the boat's first visit.
  virtual ThimblesDeskState State() const = 0;
  virtual void SetState(ThimblesDeskState state) = 0;

  MODEL_VALUE(uint32_t, AwayTime, AWAY_TIME_KEY);
  MODEL_VALUE(uint32_t, Tries, TRIES_KEY);
  MODEL_VALUE(int, DiamondTries, DIAMOND_TRIES_KEY);
  MODEL_VALUE(int, DiamondSuccesses, DIAMOND_SUCCESSES_KEY);
  MODEL_VALUE(int, JackpotTries, JACK_POT_TRIES_KEY);
  MODEL_VALUE(int, JackpotSuccesses, JACK_POT_SUCCESSES_KEY);
  MODEL_VALUE(int, FreeShuffles, FREE_SHUFFLES_KEY);
  MODEL_VALUE(bool, UsePriorities, USE_PRIORITIES_KEY, true);
  MODEL_VALUE(uint32_t, LastTryTime, LAST_TRY_TIME);
  MODEL_VALUE(uint32_t, ArrivingTimeOffset, ARRIVING_TIME_OFFSET, UINT32_MAX);
};

class DailyGiftModel final : public IDailyGiftModel {
public:
  using IDailyGiftModel::IDailyGiftModel;

  std::vector<DailyGiftItem> Items() const override;
  void SetItems(const std::vector<DailyGiftItem>& items) override;
  ThimblesDeskState State() const override;
  void SetState(ThimblesDeskState state) override;

private:
  Task<> OnInitialized() override;
};

}  // namespace Tidewell
