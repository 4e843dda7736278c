#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "game/commerce/store/purchase_source.h"
#include "game/core/documents/serializable.h"
#include "game/core/lifetime/initializable.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

class BattlePassReward;
class BattlePassRewardsGeneratorConfig;
class EventLocationData;
class IBattlePassConfig;
class IBattlePassDailyTask;
class IBattlePassStaticTask;
class Timer;

using BattlePassRewards = std::vector<Ref<BattlePassReward>>;

// A season of the battle pass, whose premium track is bought for real money: its score, the part of it the player
// has seen, the rewards reached and not yet claimed, and its tasks. Every change is written to the player's state
// before its message goes out.
class IBattlePass : public virtual IModel,
                    public virtual IInitializable,
                    public virtual IPurchaseSource,
                    public virtual ISerializable {
public:
  struct ActivatedTaskLists {
    const std::vector<Ref<IBattlePassStaticTask>>& Static;
    const std::vector<Ref<IBattlePassDailyTask>>& Daily;
  };

  virtual const std::string& Uid() const = 0;
  // The season's map location.
  virtual const std::string& BattlePassUid() const = 0;
  virtual const Ref<IBattlePassConfig>& Config() const = 0;
  // Unix seconds.
  virtual int64_t StartTime() const = 0;
  virtual int64_t StartedTime() const = 0;
  virtual void SetStartedTime(int64_t time) = 0;
  virtual int64_t EndTime() const = 0;
  virtual int Score() const = 0;
  virtual int ScoreSeen() const = 0;
  virtual bool IsMaxScoreReached() const = 0;
  // Reached and not yet claimed, in the order they were reached.
  virtual const BattlePassRewards& Rewards() const = 0;
  // None until drawn or restored.
  virtual const std::optional<BattlePassRewards>& GenerateRewards() const = 0;
  virtual bool IsClosed() const = 0;
  virtual bool IsPremium() const = 0;
  virtual ActivatedTaskLists ActivatedTasks() const = 0;
  virtual const Ref<Tidewell::Timer>& Timer() const = 0;
  // At most one for each tier.
  virtual const std::vector<Ref<IBattlePassDailyTask>>& CurrentDailyTasks() const = 0;
  virtual std::vector<Ref<IBattlePassDailyTask>> IncompleteDailyTasks() const = 0;
  virtual const std::vector<Ref<IBattlePassStaticTask>>& ActiveStaticTasks() const = 0;
  virtual bool HasUnseenTasks() const = 0;
  virtual bool HasIncompleteDailyTasks() const = 0;
  virtual bool HasWaitingTasks() const = 0;
  // Something can be claimed now: a free reward, or any reward of a premium season.
  virtual bool HasRewards() const = 0;
  // The whole track with drawn rewards in place of their placeholders; none until the score command fills it.
  virtual const std::optional<BattlePassRewards>& AllRewards() const = 0;
  virtual void SetAllRewards(std::optional<BattlePassRewards> rewards) = 0;

  virtual Task<> StartSeason(Ref<BattlePassRewardsGeneratorConfig> generator) = 0;
  virtual Task<> FinishSeason() = 0;
  virtual Task<> SetScore(int value) = 0;
  virtual Task<> SetScoreSeen(int value) = 0;
  virtual Task<> SetPremium(bool value) = 0;
  virtual Task<> UnlockRewards(BattlePassRewards rewards) = 0;
  virtual Task<> RemoveReward(Ref<BattlePassReward> reward) = 0;
  // Brings the tasks of the day up to date; only with allowStart are new ones begun.
  virtual Task<> InitializeTasks(bool allowStart) = 0;
  // Arms the timer of the season's end.
  virtual void SetupTimer() = 0;
  // The server's run decides the season's key and window.
  virtual void ApplyDownloadedModel(const Ref<EventLocationData>& data) = 0;
};

}  // namespace Tidewell
