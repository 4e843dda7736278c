#pragma once

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "game/battle_pass/season/i_battle_pass.h"

namespace Tidewell {

// Ends a season: home to the town, the unclaimed rewards shown and given, the season closed.
class FinishBattlePassSeasonCommand {
public:
  explicit FinishBattlePassSeasonCommand(Ref<IBattlePass> battlePass) : _battlePass(std::move(battlePass)) {}

  Task<> Execute(this FinishBattlePassSeasonCommand self);

private:
  Ref<IBattlePass> _battlePass;
};

// Gives what a season's end owes, without popups or effects: goods, then boosters, then decorations by uid.
class GiveBattlePassFinalRewardsCommand {
public:
  GiveBattlePassFinalRewardsCommand(BattlePassRewards rewards, TimeSpan expirationInterval)
      : _rewards(std::move(rewards)), _expirationInterval(expirationInterval) {}

  Task<> Execute(this GiveBattlePassFinalRewardsCommand self);

private:
  static Task<bool> TryAddAsConsumable(std::string uid, int count);
  static Task<bool> TryAddAsBooster(std::string uid, int count, TimeSpan expirationInterval);
  static Task<bool> TryAddAsDecoration(std::string uid, int count);

  BattlePassRewards _rewards;
  TimeSpan _expirationInterval{};
};

// Wipes every stored season; for testers.
class ClearBattlePassCommand {
public:
  Task<> Execute(this ClearBattlePassCommand self);
};

}  // namespace Tidewell
