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

  virtual std::vector<DailyGiftItem> Items() const = 0;
  virtual void SetItems(const std::vector<DailyGiftItem>& items) = 0;

  // Initial until the boat's first visit.
  virtual ThimblesDeskState State() const = 0;
  virtual void SetState(ThimblesDeskState state) = 0;

  MODEL_VALUE(uint32_t, AwayTime, "awayTime");
  MODEL_VALUE(uint32_t, Tries, "tries");
  MODEL_VALUE(int, DiamondTries, "diamondTries");
  MODEL_VALUE(int, DiamondSuccesses, "diamondSuccesses");
  MODEL_VALUE(int, JackpotTries, "jackPotTries");
  MODEL_VALUE(int, JackpotSuccesses, "jackPotSuccesses");
  MODEL_VALUE(int, FreeShuffles, "freeShuffles");
  MODEL_VALUE(bool, UsePriorities, "usePriorities", true);
  MODEL_VALUE(uint32_t, LastTryTime, "lastTryTime");
  MODEL_VALUE(uint32_t, ArrivingTimeOffset, "arrivingTimeOffset", UINT32_MAX);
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
