#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/async/busy_flag.h"
#include "base/time/date_time.h"
#include "game/voyages/expedition_config.h"

namespace Tidewell {

class BaseConfig;
class ExpeditionPhase;
class ExpeditionTextMessage;
class ItemConsumableConfig;

enum class ExpeditionState { Idle = 0, Returning = 1, Exploring = 2 };

// A box that the ship offers: so many of one good fill it.
class ExpeditionBox final : public virtual Object {
public:
  static constexpr char IDLE[] = "idle";
  static constexpr char FULL[] = "full";

  bool IsFull() const { return State == FULL; }

  Ref<ItemConsumableConfig> Item;
  int RequiredQuantity = 0;
  std::string State = IDLE;
  BusyFlag Loading;  // While the box's goods or booster are being paid.
};

// One voyage as it runs: its stage, times and rates, and what its events have written and paid so far.
class ExpeditionContext final : public virtual Object {
public:
  // Whether the voyage brings anything home: coins, experience or items.
  bool HasReward() const { return RewardCoins != 0 || RewardXp != 0 || !Rewards.empty(); }

  // What the events made is dropped, so that they can be played again from the start.
  void Clear();
  // Adds to the voyage's coins and experience. What is paid from the moment the ship turned for home is counted apart
  // as well: the log that the player read at sea did not have it, and the line at the unloading names it.
  void Earn(int coins, int xp);
  bool TurnedForHome() const { return ReturningStartTime > DateTime::UnixEpoch(); }
  void AddMessage(Ref<ExpeditionTextMessage> message);
  void AddReward(Ref<BaseConfig> config, int count) { Rewards.emplace_back(std::move(config), count); }
  void MarkMessagesRead();

  ExpeditionState State = ExpeditionState::Idle;
  std::vector<Ref<ExpeditionBox>> Boxes;
  DateTime StartTime = DateTime::UnixEpoch();
  TimeSpan Duration{};
  DateTime AutoBackTime = DateTime::UnixEpoch();
  TimeSpan EventsTime{};  // From StartTime.
  DateTime ReturningStartTime = DateTime::UnixEpoch();
  DateTime ArrivingTime = DateTime::UnixEpoch();
  double RewardCoinsPerSecond = 0;
  double RewardXpPerSecond = 0;
  int RewardCoins = 0;
  int RewardXp = 0;
  int HomewardCoins = 0;  // Of RewardCoins and RewardXp, what came since the ship turned for home.
  int HomewardXp = 0;
  int FullBoxesCounter = 0;
  int SpeedUpTimes = 0;
  int UnreadMessagesCounter = 0;
  int ReadMessagesCounter = 0;
  int LootBoxCount = 0;

  // Where the events stopped to wait for the present to catch up.
  Ref<ExpeditionPhase> ContinuePhase;
  int ContinueIndex = 0;
  int ContinueDelay = 0;          // Seconds from the present to the waiting step.
  int ContinueLastStepDelay = 0;  // The delay drawn for that step.
  bool ContinuePending = false;   // A step waits, though its index may be 0.

  std::vector<std::pair<Ref<BaseConfig>, int>> Rewards;
  ExpeditionActionContexts Context;
  std::vector<Ref<ExpeditionTextMessage>> Messages;
};

// Seconds since 1970, truncated; 0 for a time before it.
inline int64_t ToServerSeconds(DateTime time) {
  return time <= DateTime::UnixEpoch() ? 0 : (time - DateTime::UnixEpoch()).count() / 10'000'000;
}

}  // namespace Tidewell
