#pragma once

#include <optional>

#include "base/async/cancellation.h"
#include "base/async/task_source.h"
#include "base/events/subscription.h"
#include "game/regatta/logic/regatta_state.h"
#include "game/regatta/server/regatta_server_commands.h"

namespace Tidewell {

class INeighborhoodService;
class NeighborhoodModel;
class RegattaProvider;
class Timer;

// What every state shares: the machine, the context, and the refusal of what it cannot serve.
class RegattaBaseState : public IRegattaState {
public:
  Task<> GetRegattaStatus() override { return Refuse(); }
  Task<bool> TakeTask(int32_t) override;
  Task<> DoneTask(int32_t) override { return Refuse(); }
  Task<> CancelAssignedTask(int32_t) override { return Refuse(); }
  Task<> CancelTask(int32_t) override { return Refuse(); }
  Task<bool> SpeedupCancelTaskCommand(int32_t) override;
  Task<Ref<RegattaWorldTop>> GetRegattaTop() override;
  Task<> SaveRegattaResults() override { return Refuse(); }
  Ref<RegattaTask> CurrentTask() const override { return nullptr; }
  void Dispose() override {}

protected:
  Task<> Refuse() const;
  Ref<RegattaProvider> Provider() const;
  // The regatta's town has been left: an answer that arrives now changes nothing the player sees.
  bool IsTownLeft() const;
  // Asks for a switch without waiting for it: the machine may be draining the switch that entered this state.
  void RequestSwitch(RegattaStateType state) const;
  // One frame later, so that a timer's other listeners have run first.
  Task<> SwitchNextFrame(RegattaStateType state, std::string why);
  void Log(const std::string& text) const;
  static std::string Name(RegattaStateType type);
  // Empty without a season.
  static std::string SeasonUid(const Ref<RegattaSeasonInfo>& info);
  static Ref<INeighborhoodService> Clans();
  // The status request's reply goes to the context, which disposes the one before; the boats then meet their players.
  static Task<> StoreReply(Ref<RegattaContext> context, RegattaStatusReply reply);

  Weak<IRegattaStateMachine> _stateMachine;
  Ref<RegattaContext> _regattaContext;
};

// Right after start-up, until the yacht club wakes the regatta.
class RegattaDisablesState final : public RegattaBaseState {
public:
  RegattaStateType StateType() const override { return RegattaStateType::Disabled; }
  Task<> Initialize(Ref<IRegattaStateMachine> stateMachine, Ref<RegattaContext> context) override;
};

// Finds the player's clan and the regatta they are in, asks the server about it and hands over.
class RegattaIdleState final : public RegattaBaseState {
public:
  RegattaStateType StateType() const override { return RegattaStateType::Idle; }
  Task<> Initialize(Ref<IRegattaStateMachine> stateMachine, Ref<RegattaContext> context) override;
  Task<> GetRegattaStatus() override;
  void Dispose() override;

private:
  Task<> GetRegattaStatus(bool quiet);
  void OnNeighborhoodUpdated(Ref<NeighborhoodModel> clan);
  void OnRegattaStarted(Ref<Timer> timer);
  Task<> StartOverIfUnanswered(Task<> request, CancellationToken token);

  Subscription _clanChanged;
  Subscription _nextStarted;
  Ref<RegattaSeasonInfo> _nextRegattaInfo;
  std::optional<CancellationSource> _leaving;  // cancelled as the state is left
  int _unansweredInARow = 0;
  uint64_t _stays = 0;  // counts the times the state was left, so that a reply knows whether it still stands
};

// No race for the player now: waits for a clan, a start or an end.
class RegattaInactiveState final : public RegattaBaseState {
public:
  RegattaStateType StateType() const override { return RegattaStateType::Inactive; }
  Task<> Initialize(Ref<IRegattaStateMachine> stateMachine, Ref<RegattaContext> context) override;
  Task<> GetRegattaStatus() override;
  void Dispose() override;

private:
  void OnNeighborhoodUpdated(Ref<NeighborhoodModel> clan);
  void OnRegattaStarted(Ref<Timer> timer);
  void OnRegattaFinished(Ref<Timer> timer);

  Subscription _clanChanged;
  Subscription _nextStarted;
  Subscription _currentFinished;
  Ref<RegattaSeasonInfo> _nextRegattaSeasonInfo;
  Ref<RegattaSeasonInfo> _currentRegattaSeasonInfo;
};

// The player's clan races: every request of the race goes through here.
class RegattaActiveState final : public RegattaBaseState {
public:
  RegattaStateType StateType() const override { return RegattaStateType::Active; }
  Task<> Initialize(Ref<IRegattaStateMachine> stateMachine, Ref<RegattaContext> context) override;
  Task<> GetRegattaStatus() override;
  Task<bool> TakeTask(int32_t taskId) override;
  Task<> DoneTask(int32_t taskId) override;
  Task<> CancelAssignedTask(int32_t taskId) override;
  Task<> CancelTask(int32_t taskId) override;
  Task<bool> SpeedupCancelTaskCommand(int32_t taskId) override;
  Task<Ref<RegattaWorldTop>> GetRegattaTop() override;
  Task<> SaveRegattaResults() override;
  Ref<RegattaTask> CurrentTask() const override { return _currentTask; }
  void Dispose() override;

  Task<> TryGiveAutoReward();
  // A status request's answer: the context keeps it, its boats meet their players, and the race follows it.
  Task<> HandleStatusReply(RegattaStatusReply reply);
  Task<> ForgetUnreportedTask();

private:
  Task<> CreateRegatta();
  bool HandleResponse(RegattaStatusCode status);
  bool UpdateTasks();
  void UpdateBoats();
  Task<> TryShowPopups();
  void TryShowNewSeasonPopup();
  void ShowAlertPopupWithUpdate(std::string messageKey);
  bool IsExpired(const char* line) const;
  RegattaRequestPlace Place() const;
  Ref<RegattaBoat> OwnBoat() const;
  Ref<RegattaTask> OwnTask(int32_t taskId) const;
  void ClearCurrentTask();

  void OnNeighborhoodUpdated(Ref<NeighborhoodModel> clan);
  void OnRegattaStarted(Ref<Timer> timer);
  void OnTaskDone();
  void OnTaskExpired();

  Ref<RegattaTask> _currentTask;
  Ref<RegattaSeasonInfo> _nextRegattaInfo;
  Subscription _clanChanged;
  Subscription _nextStarted;
  Subscription _taskDone;
  Subscription _taskExpired;
  std::optional<TaskSource<>> _savingRegattaResults;
  std::optional<TaskSource<>> _taskClosingNow;
};

}  // namespace Tidewell
