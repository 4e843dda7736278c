/*
 * Runs a loop that moves actions from StateRequestBuilder to the server. A timer ends in
 * OnTimerCompleted, which pops one batch and hands it to Send; an acknowledgement leads through
 * OnAcknowledged back to StartTimer, while a failure puts the batch back and runs the next pass at
 * once. A pass does nothing until both Start and OnProfileReady have been called. Batch numbers
 * tie the two ends together: WhenWritten works out which number will carry the caller's changes,
 * and OnAcknowledged ends the waits up to the number acknowledged.
 */
#include "game/network/state/state_request_sender.h"

#include "base/text/text.h"
#include "engine/loop/waits.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/text/strings.h"
#include "game/core/timers/timer.h"
#include "game/network/errors/session_outdated_exception.h"
#include "game/network/state/state_commands.h"
#include "game/profile/state/response_model.h"
#include "game/profile/state/state_messages.h"
#include "game/profile/state/write_blocker.h"

namespace Tidewell {
namespace {

constexpr Milliseconds SYNC_TIMEOUT{4000};
constexpr Milliseconds CHECK_QUEUE_TIMEOUT{1000};

bool sendsEachChange = false;

}  // namespace

void StateRequestSender::Start() {
  if (std::exchange(_isActive, true)) return Log::Error("StateRequestSender is already started");

  // What the session before left unsent must not be written over the state that this one reads.
  StateRequestBuilder::Clear();
  _subscriptions += Message::State::AddWriteBlocker::Subscribe(
      this, [this](const auto& message) { _writeBlockers.push_back(message.Blocker); });
  _subscriptions += Message::State::RemoveWriteBlocker::Subscribe(
      this, [this](const auto& message) { RemoveBlocker(message.Blocker); });
  // While a blocker is held, changes gather unsealed, and RemoveBlocker seals them as one batch
  // when the last blocker goes.
  StateRequestBuilder::SetFiledListener([this] {
    if (!sendsEachChange || !_writeBlockers.empty()) return;
    StateRequestBuilder::Seal();
    OnTimerCompleted();
  });
}

void StateRequestSender::SendEachChange(bool on) { sendsEachChange = on; }

void StateRequestSender::Stop() {
  if (!std::exchange(_isActive, false)) Log::Error("StateRequestSender is already stopped");
  _subscriptions.Clear();
  StateRequestBuilder::SetFiledListener(nullptr);
  ReleaseTimer();
  for (const auto& wait : std::exchange(_writeWaits, {})) wait.second.Cancel();
}

void StateRequestSender::OnProfileReady(Ref<IResponseModel> responseModel) {
  _responseModel = std::move(responseModel);
  StartTimer(SYNC_TIMEOUT);
}

// The batch on its way has left the builder, so the builder's count alone would miss it.
bool StateRequestSender::HasPendingWrites() const {
  return _isActive && _responseModel && (_sending || StateRequestBuilder::PeekCount() > 0);
}

void StateRequestSender::OnTimerCompleted() {
  if (!_isActive || !_responseModel) return;
  if (_sending) {
    _pending = true;
    return;
  }
  // Released before the blocker check: a missing timer later tells RemoveBlocker that a pass fell
  // due while writes were held.
  ReleaseTimer();
  if (!_writeBlockers.empty()) return;

  const bool resend = StateRequestBuilder::HasCachedActions();
  StateActions actions = StateRequestBuilder::PopActions();
  if (actions.empty()) return StartTimer(CHECK_QUEUE_TIMEOUT);
  Send(std::move(actions), resend ? _cachedBatch : ++_lastNewBatch).Forget();
}

Task<> StateRequestSender::WhenWritten() {
  uint32_t batch = 0;
  // The newest changes decide the number. With _lastNewBatch at 7 and two new batches in the
  // builder, the wait is for 9, even if batch 7 is still on its way.
  if (const size_t batches = StateRequestBuilder::NewBatchCount(); batches > 0)
    batch = _lastNewBatch + static_cast<uint32_t>(batches);
  else if (StateRequestBuilder::HasCachedActions())
    batch = _cachedBatch;
  else if (_sending)
    batch = _sendingBatch;
  else
    co_return;
  const TaskSource<> written;
  _writeWaits.emplace_back(batch, written);
  OnTimerCompleted();
  co_await written.GetTask();
}

void StateRequestSender::StartTimer(TimeSpan duration) {
  // A pass that was asked for during a write replaces the timer. The flag is cleared first, so
  // that this pass can come back here with an empty queue and start a real timer.
  if (std::exchange(_pending, false)) return OnTimerCompleted();
  _synchronizationTimer = Timer::Create(duration);
  _synchronizationTimer->CompletedEvent.Subscribe(this, &StateRequestSender::OnTimerCompleted).Detach();
}

void StateRequestSender::ReleaseTimer() {
  if (const auto timer = std::exchange(_synchronizationTimer, nullptr)) timer->Release();
}

Task<> StateRequestSender::Send(StateActions actions, uint32_t batch) {
  _sending = true;
  _sendingBatch = batch;
  WriteStateCommand write(_responseModel->SessionId(), _responseModel->ServerVersion(),
                          Join(actions, StateRequestUtility::ACTION_SEPARATOR),
                          std::to_string(_responseModel->RequestId()));
  // Stays empty when the write throws or the reply is no number; unless the session is over, both
  // count as a failed write below.
  std::optional<uint32_t> acknowledged;
  bool isSessionOver = false;
  try {
    acknowledged = ParseUInt32(co_await std::move(write).Execute());
  } catch (const SessionOutdatedException&) {
    isSessionOver = true;
  } catch (const CancelledError&) {
    isSessionOver = true;
  } catch (const std::exception&) {
    // The channel has reported it.
  }
  // Cleared before any further pass, which would otherwise only set _pending and return.
  _sending = false;
  // No timer follows, so the loop ends here; open waits are left for Stop to cancel.
  if (isSessionOver || !_isActive) co_return;
  if (acknowledged) co_return OnAcknowledged(*acknowledged, batch);

  StateRequestBuilder::CacheActions(actions);
  _cachedBatch = batch;
  OnTimerCompleted();
}

void StateRequestSender::OnAcknowledged(uint32_t requestId, uint32_t batch) {
  // The next write carries the number after the acknowledged one: 42 after 41.
  _responseModel->SetRequestId(requestId + 1);
  // Batches are acknowledged in their order. The waits end last, as a waiter may go on inside the call.
  std::vector<TaskSource<>> written;
  std::erase_if(_writeWaits, [&](const auto& wait) {
    if (wait.first > batch) return false;
    written.push_back(wait.second);
    return true;
  });

  // Counted first: starting the timer may already take the next batch.
  NotifyStateWrite(requestId, static_cast<int>(StateRequestBuilder::PeekCount())).Forget();
  StartTimer(SYNC_TIMEOUT);
  for (const TaskSource<>& wait : written) wait.Complete();
}

Task<> StateRequestSender::NotifyStateWrite(uint32_t requestId, int actionsRemainsCount) {
  co_await NextFrame(Session::Token());
  try {
    Message::State::WriteComplete::Publish(requestId, actionsRemainsCount);
  } catch (const std::exception&) {
    Log::Error("StateRequestSender error sending WriteComplete message");
  }
}

void StateRequestSender::RemoveBlocker(const Ref<IStateWriteBlocker>& blocker) {
  if (!Remove(_writeBlockers, blocker))
    Log::Error("StateRequestSender trying to remove blocker that not exists: " + blocker->Context());
  if (!_writeBlockers.empty()) return;
  if (sendsEachChange) StateRequestBuilder::Seal();
  if (!_synchronizationTimer || sendsEachChange) OnTimerCompleted();
}

}  // namespace Tidewell
