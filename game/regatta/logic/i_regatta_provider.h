#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/time/date_time.h"
#include "game/core/providers/i_provider.h"
#include "game/economy/consumables/consumable_info.h"
#include "game/regatta/logic/regatta_state.h"

namespace Tidewell {

class RegattaAssetsConfig;

// A season's final reward: the clan's place in the season's ranking, and what that place receives, if anything.
struct RegattaSeasonReward {
  int32_t Place = 0;
  std::optional<ConsumableInfo> Reward;
};

// The regatta, for the rest of the game: `Session::Provider::Get<IRegattaProvider>()`. The server operations go to
// the current state; the own boat, the reply and the current regatta exist only where the comments say so.
class IRegattaProvider : public LogicProviderInterface<IRegattaProvider>, public virtual IRegattaStateMachine {
public:
  virtual bool RegattaInitialized() const = 0;
  // The boat of the player's clan in the current reply, or null.
  virtual Ref<RegattaBoat> GetSelfRegattaBoat() const = 0;
  // The regatta the player takes part in, or null.
  virtual Ref<RegattaSeasonInfo> GetCurrentRegattaInfo() const = 0;
  virtual Ref<RegattaSeasonInfo> FindNextRegattaInfo() const = 0;
  virtual Ref<RegattaSeasonInfo> FindPreviousRegattaInfo() const = 0;
  // The first start of a season other than the one before it that lies ahead; the minimum date for none.
  virtual DateTime GetNextSeasonStartDate() const = 0;
  virtual Ref<RegattaSeasonInfo> FindCurrentRegattaInfo() const = 0;
  virtual Tidewell::RegattaStatusCode GetRegattaStatusCode() const = 0;
  virtual Ref<RegattaResponse> GetRegatta() const = 0;
  virtual Ref<RegattaConfig> Config() const = 0;
  virtual Ref<RegattaAssetsConfig> AssetsConfig() const = 0;
  virtual int32_t GetLeague() const = 0;

  virtual Task<> GetRegattaStatus() = 0;
  // Ends once a switch of state under way and the idle state's question to the server whether the clan races are
  // over, however they end; at once when neither is.
  virtual Task<> WhenStateSettled() = 0;
  // Yields whether the server let the player take the task.
  virtual Task<bool> TakeTask(int32_t taskId) = 0;
  virtual Task<> CancelAssignedTask(int32_t taskId) = 0;
  virtual Task<> CancelTask(int32_t taskId) = 0;
  // Yields whether the server let the task start now.
  virtual Task<bool> SpeedupCancelTaskCommand(int32_t taskId) = 0;
  virtual Ref<RegattaTask> CurrentTask() const = 0;

  virtual bool NeedShowStartPopup() const = 0;
  virtual Task<> StartPopupShown() = 0;
  // Needs the own boat.
  virtual bool HasUnTakenCheckPointsRewards() const = 0;
  virtual Task<> TakeCheckpointRewards() = 0;
  // The cards of the buoys the own boat has passed. Needs the own boat and a current regatta.
  virtual std::vector<ConsumableInfo> GetCheckpointRewards() const = 0;
  virtual bool HasUnTakenRegattaRewards() const = 0;
  virtual Task<> TakeRewards() = 0;
  virtual Task<> TakeRegattaRewards(bool finalizeResults) = 0;
  // What the own boat's place draws. Needs the own boat.
  virtual std::vector<ConsumableInfo> GetRegattaRewards() const = 0;
  virtual Task<RegattaSeasonReward> GetSeasonRewards() = 0;
  // Whether the next regatta has begun since the current one's start. Needs a current regatta.
  virtual bool IsExpiredForTakeRewards() const = 0;
  // The diamonds that start a waiting task now. Needs the own boat.
  virtual int32_t GetSpeedupCost(int32_t taskId) const = 0;
  // The league's limit and the tasks bought. Needs a reply.
  virtual int32_t TaskLimit() const = 0;
  virtual Task<> BuyTask() = 0;
  virtual Task<> BuyShuffle() = 0;
  // The buoys passed, at most the league's. Needs the own boat and a current regatta.
  virtual int32_t GetPassedPoints() const = 0;
  virtual void ShuffleCheckpoints(std::vector<int32_t> checkPointsToShuffle) = 0;
  virtual int32_t GetShufflesLeft() const = 0;
  virtual Task<Ref<RegattaWorldTop>> GetRegattaTop() = 0;
  virtual bool IsShopSeen() const = 0;
  virtual void MarkShopSeen() = 0;
  virtual bool IsShopItemBought(int32_t shopItemId) const = 0;
  virtual void MarkShopItemBought(int32_t shopItemId) = 0;
  virtual int32_t GetLastPlace() const = 0;
  // Whether the player's clan and membership let them into the current regatta after its start.
  virtual bool CanJoinRegattaAfterStart() = 0;

  // Whether the season's final reward is still to be handed out: the current regatta has ended, closed its season,
  // and its reward has not been recorded.
  virtual bool IsSeasonRewardPending() const = 0;
  // Grants the season's reward and records it in one state batch.
  virtual Task<> TakeSeasonReward(ConsumableInfo reward) = 0;
};

}  // namespace Tidewell
