#pragma once

#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/async/task_source.h"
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

  // For the tests that show what one write keeps together: each change goes to the server on its own as soon as it is
  // made and no write blocker holds it, as though the send interval ended between any two.
  static void SendEachChange(bool on);

  // Ends once the server has acknowledged every change handed to the builder until now, and as cancelled when the
  // sender stops first. Sends at once what waits.
  Task<> WhenWritten();

private:
  void OnTimerCompleted();
  void StartTimer(TimeSpan duration);
  void ReleaseTimer();

  Task<> Send(StateActions actions, uint32_t batch);
  void OnAcknowledged(uint32_t requestId, uint32_t batch);
  static Task<> NotifyStateWrite(uint32_t requestId, int actionsRemainsCount);

  void RemoveBlocker(const Ref<IStateWriteBlocker>& blocker);

  Ref<Timer> _synchronizationTimer;
  Ref<IResponseModel> _responseModel;
  Subscriptions _subscriptions;
  std::vector<Ref<IStateWriteBlocker>> _writeBlockers;
  bool _isActive = false;
  bool _sending = false;
  bool _pending = false;  // A pass was asked for while a write was on its way.

  // Batches are counted as they take new actions; one sent again after a failure keeps its number.
  uint32_t _lastNewBatch = 0;
  uint32_t _sendingBatch = 0;
  uint32_t _cachedBatch = 0;
  std::vector<std::pair<uint32_t, TaskSource<>>> _writeWaits;  // the batch that each waits for
};

}  // namespace Tidewell
