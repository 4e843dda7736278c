#pragma once

#include <string>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/time/time_span.h"
#include "game/battle_pass/season/i_battle_pass.h"

namespace Tidewell {

// Raises the running season's score, up to its final threshold, and unlocks every reward the new score passes.
class AddBattlePassScoreCommand {
public:
  explicit AddBattlePassScoreCommand(int amount) : _amount(amount) {}

  Task<> Execute(this AddBattlePassScoreCommand self);

  // The track's rewards with old < threshold <= new, in track order.
  static BattlePassRewards GetRewardsBetween(const IBattlePass& season, int min, int max, bool& hasFinalReward);

private:
  int _amount = 0;
};

// Hands one reached reward to the player: goods, a booster or a decoration, and marks it claimed. The grant names the
// battle pass as its source, or the one given (the testers' tools name "cheat").
class AddBattlePassRewardCommand {
public:
  AddBattlePassRewardCommand(Ref<BattlePassReward> reward, Vector3 emitterPosition, TimeSpan expirationInterval,
                             std::string source = {})
      : _reward(std::move(reward)),
        _emitterPosition(emitterPosition),
        _expirationInterval(expirationInterval),
        _source(std::move(source)) {}

  Task<> Execute(this AddBattlePassRewardCommand self);

private:
  Task<bool> TryClaimAsConsumable(this AddBattlePassRewardCommand self, Ref<IBattlePass> season);
  Task<bool> TryClaimAsBooster(this AddBattlePassRewardCommand self, Ref<IBattlePass> season);
  Task<bool> TryClaimAsDecoration(this AddBattlePassRewardCommand self, Ref<IBattlePass> season);
  static Task<> ShowRewardPopup(std::string uid, int count);
  void PlayConsumablesEffect(const Ref<class ItemConsumableConfig>& config, int count) const;

  Ref<BattlePassReward> _reward;
  Vector3 _emitterPosition;
  TimeSpan _expirationInterval{};
  std::string _source;
};

// Nothing is unlocked this way; content may still name it.
class UnlockBattlePassCommand {
public:
  Task<bool> Execute(this UnlockBattlePassCommand) { co_return true; }
};

}  // namespace Tidewell
