/*
 * Keeps the shared state of a task: who waits for it, how it failed, and the subscriptions held
 * until it ends. Coroutines end through their final awaiter and cancelled or failed states through
 * TryFail; both reach FinishAndTransfer, which marks the state done before it runs the waiters.
 * Sources with a waiter also stand in a global table, through which CancelPendingWaits reaches
 * them. No lock guards any of this.
 */
#include "base/async/task.h"

#include <map>
#include <utility>

#include "base/async/task_source.h"
#include "base/diagnostics/console.h"

namespace Tidewell {
namespace {

// The sources that somebody waits for, oldest first.
std::map<uint64_t, std::shared_ptr<Detail::TaskState>>& PendingWaits() {
  static auto* const waits = new std::map<uint64_t, std::shared_ptr<Detail::TaskState>>();
  return *waits;
}

uint64_t lastPendingId = 0;

}  // namespace

void CancelPendingWaits() {
  // Works on a copy, since each cancelled wait erases itself from the table and its waiters may
  // add new ones.
  for (const auto waits = PendingWaits(); const auto& [id, wait] : waits) wait->TryCancel();
}

namespace Detail {

TaskState::~TaskState() = default;

void TaskState::ThrowUnlessSucceeded() const {
  if (!_isDone) throw Error("The task has not ended yet.");
  if (_failure) std::rethrow_exception(_failure);
}

void TaskState::AddWaiter(std::coroutine_handle<> coroutine) { Add({coroutine, nullptr}); }

void TaskState::WhenDone(std::function<void()> callback) { _isDone ? callback() : Add({nullptr, std::move(callback)}); }

void TaskState::ReportFailureWhenDone() {
  // A bare this is enough, as the callback is stored in the state itself; a shared pointer would
  // keep the state alive through its own waiter.
  WhenDone([this] {
    if (_failure) Console::ReportUnobserved(_failure);
  });
}

void TaskState::Add(Waiter waiter) {
  if (!_firstWaiter.Coroutine && !_firstWaiter.Callback)
    _firstWaiter = std::move(waiter);
  else
    _moreWaiters.push_back(std::move(waiter));
  if (!_isSource || _pendingId != 0) return;
  _pendingId = ++lastPendingId;
  PendingWaits().emplace(_pendingId, shared_from_this());
}

void TaskState::Finish() { FinishAndTransfer().resume(); }

std::coroutine_handle<> TaskState::FinishAndTransfer() {
  _isDone = true;
  if (_pendingId != 0) PendingWaits().erase(_pendingId);
  _kept.Clear();

  // The waiters, in the order they came; the last one, when it is a coroutine, is handed back to be resumed.
  const Waiter first = std::exchange(_firstWaiter, {});
  if (_moreWaiters.empty()) {
    if (first.Coroutine) return first.Coroutine;
    if (first.Callback) RunReporting(first.Callback);
    return std::noop_coroutine();
  }
  const std::vector<Waiter> more = std::exchange(_moreWaiters, {});
  Resume(first);
  // With waiters A, B and C, A has run above, the loop runs B, and C is left for the return. Only
  // locals are used from here on.
  for (size_t index = 0; index + 1 < more.size(); ++index) Resume(more[index]);
  if (more.back().Coroutine) return more.back().Coroutine;
  RunReporting(more.back().Callback);
  return std::noop_coroutine();
}

void TaskState::Resume(const Waiter& waiter) {
  if (waiter.Coroutine)
    waiter.Coroutine.resume();
  else
    RunReporting(waiter.Callback);
}

bool TaskState::TryFail(std::exception_ptr failure) {
  if (_isDone) return false;
  // Finish drops the table's reference and runs waiters that may drop others, so the state holds
  // itself until it returns.
  const auto held = shared_from_this();
  _failure = std::move(failure);
  Finish();
  return true;
}

bool TaskState::TryCancel() { return !_isDone && TryFail(Cancellation()); }

void TaskState::Follow(const std::shared_ptr<TaskState>& inner, const CancellationToken& token) {
  if (token.CanBeCancelled()) {
    Keep(token.Register([weak = weak_from_this()] {
      if (const auto self = weak.lock()) self->TryCancel();
    }));
    // A linked token works only while it is held.
    Keep(Subscription::OnEnd([token] {}));
  }
  // Register calls back at once on a cancelled token, so the state may have ended just above.
  if (!inner || _isDone) return;
  inner->WhenDone([self = shared_from_this(), source = inner.get()] {
    if (self->_isDone) return;
    self->CopyResultFrom(*source);
    // With a null failure this ends the state as a success, so one call serves both outcomes.
    self->TryFail(source->_failure);
  });
}

void TaskState::Keep(Subscription subscription) {
  if (!_isDone) _kept += std::move(subscription);
}

PromiseCore::PromiseCore(std::shared_ptr<TaskState> state, const Object* self) : _state(std::move(state)) {
  if (!self) return;
  // The lock finds no owner while the object is being constructed or destroyed; otherwise the
  // promise keeps the object alive as long as the coroutine's frame.
  _self = self->weak_from_this().lock();
  if (!_self) throw Error("A task was started in a constructor or a destructor, or on an object not made by New.");
}

PromiseCore::~PromiseCore() = default;

void PromiseCore::unhandled_exception() noexcept { _state->SetFailure(std::current_exception()); }

std::coroutine_handle<> PromiseCore::FinalAwaiter::await_suspend(std::coroutine_handle<> frame) const noexcept {
  // Moved to a local first, because destroying the frame destroys the promise too. The coroutine's
  // own locals are thus gone before a waiter resumes.
  const std::shared_ptr<TaskState> state = std::move(Promise->_state);
  frame.destroy();
  return state->FinishAndTransfer();
}

}  // namespace Detail
}  // namespace Tidewell
