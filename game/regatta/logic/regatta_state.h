#pragma once

#include <cstdint>
#include <optional>

#include "base/async/task.h"
#include "base/object/enum.h"
#include "base/object/ref.h"

namespace Tidewell {

class RegattaBoat;
class RegattaConfig;
class RegattaProvider;
class RegattaResponse;
class RegattaSeasonInfo;
class RegattaTask;
class RegattaWorldTop;

// A step of the regatta's start-up and switches, for the loading trace; a step that fails publishes no end.
void RegattaLoadingStep(const char* step, bool completed);

enum class RegattaStateType { Idle = 0, Active = 1, Inactive = 2, Disabled = 3 };
ENUM_NAMES(RegattaStateType, Idle, Active, Inactive, Disabled);

// How the regatta server answered the last status request.
enum class RegattaStatusCode {
  Success = 0,
  FailedImmatureNeighborhood = 1,
  FailedNoRegattaYetNeedTasks = 2,
  FailedNeighborhoodJoinedRegattaWithoutThisPlayer = 3,
  FailedCannotCreateNewRegatta = 4,
  FailedUnknown = 5,
};
ENUM_NAMES(RegattaStatusCode, Success, FailedImmatureNeighborhood, FailedNoRegattaYetNeedTasks,
           FailedNeighborhoodJoinedRegattaWithoutThisPlayer, FailedCannotCreateNewRegatta, FailedUnknown);

// The regatta server's operations. Only the active state serves them all; the others refuse with
// "Invalid state {0}".
class IRegattaServer : public virtual Object {
public:
  virtual Task<> GetRegattaStatus() = 0;
  // Yields whether the task is now the player's: a refusal of the server, an ended regatta or a failed request take
  // none.
  virtual Task<bool> TakeTask(int32_t taskId) = 0;
  virtual Task<> DoneTask(int32_t taskId) = 0;
  virtual Task<> CancelAssignedTask(int32_t taskId) = 0;
  virtual Task<> CancelTask(int32_t taskId) = 0;
  // Yields whether the server let the task start now, so that a refused speed-up gives its diamonds back.
  virtual Task<bool> SpeedupCancelTaskCommand(int32_t taskId) = 0;
  virtual Task<Ref<RegattaWorldTop>> GetRegattaTop() = 0;
  // The task the player works on, or null.
  virtual Ref<RegattaTask> CurrentTask() const = 0;
};

class IRegattaStateMachine;

// What the states share: the current reply, its status, the config, the regatta the player takes part in and the
// player's clan.
class RegattaContext final : public virtual Object {
public:
  RegattaContext(Ref<Tidewell::RegattaConfig> config, Ref<Tidewell::RegattaProvider> provider);
  ~RegattaContext() override;

  const Ref<RegattaResponse>& Regatta() const { return _regatta; }
  // Disposes the reply it replaces.
  void SetRegatta(Ref<RegattaResponse> regatta);

  RegattaStatusCode RegattaStatusCode() const { return _statusCode; }
  void SetRegattaStatusCode(Tidewell::RegattaStatusCode code) { _statusCode = code; }

  const Ref<Tidewell::RegattaConfig>& RegattaConfig() const { return _config; }
  Ref<Tidewell::RegattaProvider> RegattaProvider() const { return _provider.Lock(); }

  const Ref<RegattaSeasonInfo>& CurrentRegattaSeasonInfo() const { return _currentRegattaSeasonInfo; }
  void SetCurrentRegattaSeasonInfo(Ref<RegattaSeasonInfo> info) { _currentRegattaSeasonInfo = std::move(info); }

  int64_t NeighbourhoodId() const { return _neighbourhoodId; }

  // The idle state's status request while it runs.
  std::optional<Task<>> StatusRequest() const {
    return _statusRequest && !_statusRequest->IsDone() ? _statusRequest : std::nullopt;
  }
  void SetStatusRequest(Task<> request) { _statusRequest = std::move(request); }
  void SetNeighbourhoodId(int64_t id) { _neighbourhoodId = id; }

  // The boat of the player's clan in the current reply, or null.
  Ref<Tidewell::RegattaBoat> RegattaBoat() const;

private:
  Ref<RegattaResponse> _regatta;
  Tidewell::RegattaStatusCode _statusCode = Tidewell::RegattaStatusCode::Success;
  Ref<Tidewell::RegattaConfig> _config;
  Weak<Tidewell::RegattaProvider> _provider;
  Ref<RegattaSeasonInfo> _currentRegattaSeasonInfo;
  int64_t _neighbourhoodId = 0;
  std::optional<Task<>> _statusRequest;
};

// One of the four states of the regatta. Initialize runs at each switch to it; Dispose when it is left.
class IRegattaState : public IRegattaServer {
public:
  virtual RegattaStateType StateType() const = 0;
  virtual Task<> Initialize(Ref<IRegattaStateMachine> stateMachine, Ref<RegattaContext> context) = 0;
  // Writes the results of a finished regatta; only the active state can.
  virtual Task<> SaveRegattaResults() = 0;
  virtual void Dispose() = 0;
};

class IRegattaStateMachine : public virtual Object {
public:
  // Queues a switch; it completes once the queue that holds it has been drained.
  virtual Task<> SwitchState(RegattaStateType state) = 0;
  // Disabled while there is no state yet.
  virtual RegattaStateType RegattaState() const = 0;
};

}  // namespace Tidewell
