#pragma once

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "game/network/auto_request_sender.h"
#include "game/network/state/state_request_builder.h"

namespace Tidewell {

class IResponseModel;
class IStateWriteBlocker;
class Timer;

// Carries the changes of the player's state to the server, one batch at a time and every few seconds. A failed batch
// goes again under the same request id. Nothing is sent while a write blocker is held.
class StateRequestSender final : public IAutoRequestSender {
public:
  void Start() override;
  void Stop() override;
  void Flush() override { OnTimerCompleted(); }

  // Begins the cycle, once the state has been read.
  void OnProfileReady(Ref<IResponseModel> responseModel);

  bool HasPendingWrites() const;

private:
  void OnTimerCompleted();
  void StartTimer(TimeSpan duration);
  void ReleaseTimer();

  Task<> Send(StateActions actions);
  void OnAcknowledged(uint32_t requestId);
  static Task<> NotifyStateWrite(uint32_t requestId, int actionsRemainsCount);

  void RemoveBlocker(const Ref<IStateWriteBlocker>& blocker);

  Ref<Timer> _synchronizationTimer;
  Ref<IResponseModel> _responseModel;
  Subscriptions _subscriptions;
  std::vector<Ref<IStateWriteBlocker>> _writeBlockers;
  bool _isActive = false;
  bool _sending = false;
  bool _pending = false;  // A pass was asked for while a write was on its way.
};

}  // namespace Tidewell
