/*
 * Puts one object in front of the regatta: callers read the configs and the season here and send
 * their requests, while a current state object, one of a map kept by type, decides what the race
 * does. The states call back into it: idle loads the season and updates the skins through it, and
 * idle and inactive ask for switches through SwitchState. What the states share travels in one
 * context, not in this class.
 */
#pragma once

#include <deque>
#include <map>

#include "base/async/task_source.h"
#include "base/events/subscription.h"
#include "base/stored/asset_reference.h"
#include "game/core/providers/base_provider.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/regatta/logic/i_regatta_provider.h"

namespace Tidewell {

class IUserLevelProvider;
class RegattaLeagueConfig;
class RegattaTaskFactory;

// The regatta for the rest of the game: its configs, the calendar and the state machine through which every
// request of the race passes.
class RegattaProvider final : public BaseProvider, public IRegattaProvider {
public:
  bool RegattaInitialized() const override { return _regattaInitialized; }
  Ref<RegattaBoat> GetSelfRegattaBoat() const override;
  Ref<RegattaSeasonInfo> GetCurrentRegattaInfo() const override;
  Ref<RegattaSeasonInfo> FindNextRegattaInfo() const override;
  Ref<RegattaSeasonInfo> FindPreviousRegattaInfo() const override;
  DateTime GetNextSeasonStartDate() const override;
  Ref<RegattaSeasonInfo> FindCurrentRegattaInfo() const override;
  Tidewell::RegattaStatusCode GetRegattaStatusCode() const override;
  Task<> WhenStateSettled() override;
  Ref<RegattaResponse> GetRegatta() const override;
  Ref<RegattaConfig> Config() const override { return _regattaConfig; }
  Ref<RegattaAssetsConfig> AssetsConfig() const override { return _regattaAssetsConfig; }
  int32_t GetLeague() const override;

  Task<> GetRegattaStatus() override;
  Task<bool> TakeTask(int32_t taskId) override;
  Task<> CancelAssignedTask(int32_t taskId) override;
  Task<> CancelTask(int32_t taskId) override;
  Task<bool> SpeedupCancelTaskCommand(int32_t taskId) override;
  Ref<RegattaTask> CurrentTask() const override;

  bool NeedShowStartPopup() const override;
  Task<> StartPopupShown() override;
  bool HasUnTakenCheckPointsRewards() const override;
  Task<> TakeCheckpointRewards() override;
  std::vector<ConsumableInfo> GetCheckpointRewards() const override;
  bool HasUnTakenRegattaRewards() const override;
  Task<> TakeRewards() override;
  Task<> TakeRegattaRewards(bool finalizeResults) override;
  std::vector<ConsumableInfo> GetRegattaRewards() const override;
  Task<RegattaSeasonReward> GetSeasonRewards() override;
  // Settles what idle does when the server answers FailedImmatureNeighborhood or
  // FailedNeighborhoodJoinedRegattaWithoutThisPlayer: if true, the race is reset and idle starts
  // over; if false, the race stays and only an update is published.
  bool IsExpiredForTakeRewards() const override;
  int32_t GetSpeedupCost(int32_t taskId) const override;
  int32_t TaskLimit() const override;
  Task<> BuyTask() override;
  Task<> BuyShuffle() override;
  int32_t GetPassedPoints() const override;
  void ShuffleCheckpoints(std::vector<int32_t> checkPointsToShuffle) override;
  int32_t GetShufflesLeft() const override;
  Task<Ref<RegattaWorldTop>> GetRegattaTop() override;
  bool IsShopSeen() const override;
  void MarkShopSeen() override;
  bool IsShopItemBought(int32_t shopItemId) const override;
  void MarkShopItemBought(int32_t shopItemId) override;
  int32_t GetLastPlace() const override;
  // Of the two status requests in regatta_states.cpp, idle's passes this answer on, while
  // inactive's sends false.
  bool CanJoinRegattaAfterStart() override;
  bool IsSeasonRewardPending() const override;
  Task<> TakeSeasonReward(ConsumableInfo reward) override;

  // Idle asks for Idle again in order to start over, so a target equal to the current state still
  // has to run Dispose and Initialize.
  Task<> SwitchState(RegattaStateType state) override;
  RegattaStateType RegattaState() const override;

  Ref<RegattaTaskFactory> CreateTaskFactory() const;
  const RegattaLeagueConfig& GetCurrentLeagueConfig() const;
  void TryClearSeasonShop(DateTime seasonStart);
  void UpdateSkins();
  Task<> SaveAndSwitchStateToIdle(std::string caller);
  void ResetCurrentRegatta();
  // Idle clears the season in the context, calls this and reads the season back at once, so the
  // result has to be in the context when this returns.
  void LoadCurrentRegattaInfo();
  // The state that serves the requests now; the tests' way in.
  const Ref<IRegattaState>& CurrentState() const { return _state; }
  // The town that held it has gone: an answer that comes in now switches no state and shows nothing.
  bool IsReleased() const { return _released; }

private:
  Task<> OnRun() override;
  void OnRelease() override;

  Task<> InitializeRegatta();
  Task<> OnRegattaInitialized();
  void OnUserLevelUp(const Message::UserLevel::Increased& message);
  Task<> PreloadNextSkin();
  Task<> ActivateSkin();
  IRegattaServer& Server() const;
  std::string StateName() const;

  AssetReference _regattaConfigReference;
  AssetReference _regattaAssetsConfigReference;
  int32_t _initialRegattaLevel = 14;
  int32_t _activateSkinLevel = 15;

  Ref<RegattaConfig> _regattaConfig;
  Ref<RegattaAssetsConfig> _regattaAssetsConfig;
  Ref<IRegattaState> _state;
  // The same state object serves each stay of its type. Counters such as idle's _unansweredInARow
  // therefore last from one stay to the next, and whatever belongs to a single stay has to be
  // cleared in the state's Dispose.
  std::map<RegattaStateType, Ref<IRegattaState>> _states;
  // Refers back to this provider weakly, so the two do not keep each other alive.
  Ref<RegattaContext> _regattaContext;
  Ref<IUserLevelProvider> _userLevelProvider;
  Subscription _levelUpDisposable;
  bool _regattaInitialized = false;
  bool _released = false;
  // A state can ask for a switch while another is still running, as idle does from its own
  // Initialize when it finds no clan; the targets wait here.
  std::deque<RegattaStateType> _nextStatesQueue;
  std::optional<TaskSource<>> _switchStateSource;

  // Only the two asset references and the two levels are listed; the loaded configs, the states
  // and the flags are left out.
  STORED(RegattaProvider, BaseProvider, _regattaConfigReference, _regattaAssetsConfigReference, _initialRegattaLevel,
         _activateSkinLevel);
};

}  // namespace Tidewell
