/*
 * Runs jobs on up to three threads and brings their results back to the main thread. `Run` queues
 * a job and starts a thread if needed, `Serve` executes it without the lock, and `DeliverResults`
 * ends its task at the Input stage. Two locks are involved: the slot's guards finding the pool,
 * the pool's own guards its queue and flags. Where both are held, the slot's is taken first.
 */
#include "engine/loop/workers.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "base/diagnostics/console.h"
#include "engine/loop/loop.h"
#include "engine/loop/worker_pool.h"

namespace Tidewell {
namespace {

constexpr size_t MaxWorkers = 3;

// Other threads cannot look a module up, as the main thread may be adding one: they reach the pool through this. The
// pool leaves it before it stops, under its lock, so no thread can be inside a pool that is going away.
struct PoolSlot {
  std::mutex Mutex;
  WorkerPool* Pool = nullptr;
};

PoolSlot& CurrentPool() {
  static PoolSlot slot;
  return slot;
}

}  // namespace

WorkerPool::WorkerPool() : _delivery(Loop::On(Stage::Input).Subscribe([this] { DeliverResults(); })) {
  const std::lock_guard lock(CurrentPool().Mutex);
  CurrentPool().Pool = this;
}

// The threads are joined before the jobs are cleared, because they hold plain pointers to them. A
// job already running is waited for; one still in the queue is never started.
void WorkerPool::Stop() {
  {
    const std::lock_guard lock(CurrentPool().Mutex);
    if (CurrentPool().Pool == this) CurrentPool().Pool = nullptr;
  }
  {
    const std::lock_guard lock(_mutex);
    _isStopping = true;
  }
  _changed.notify_all();
  for (std::thread& thread : std::exchange(_threads, {})) thread.join();
  _jobs.clear();
  _posted.clear();
}

Task<> WorkerPool::Run(std::function<void()> work) {
  Job* const job = _jobs.emplace_back(std::make_unique<Job>(Job{.Work = std::move(work)})).get();
  const std::lock_guard lock(_mutex);
  // `_jobs` counts what is not yet delivered, so threads grow with the load: the first job starts
  // one, a second job given before the first is delivered starts another, and a fourth finds the
  // limit reached.
  if (!_isStopping && _threads.size() < std::min(MaxWorkers, _jobs.size())) _threads.emplace_back([this] { Serve(); });
  _queue.push_back(job);
  _changed.notify_all();
  return job->Done.GetTask();
}

void WorkerPool::Post(std::function<void()> action) {
  const std::lock_guard lock(_mutex);
  _posted.push_back(std::move(action));
}

void WorkerPool::Serve() {
  std::unique_lock lock(_mutex);
  while (true) {
    _changed.wait(lock, [this] { return _isStopping || !_queue.empty(); });
    if (_isStopping) return;
    Job& job = *_queue.front();
    _queue.pop_front();

    lock.unlock();
    try {
      job.Work();
    } catch (...) {
      job.Failure = std::current_exception();
    }
    lock.lock();
    // Set under the lock, this also publishes `Failure`, which was written outside it.
    job.IsFinished = true;
    // Workers and the main thread wait on the same condition variable, so waking just one could
    // wake an idle worker and leave `DeliverResults` asleep.
    _changed.notify_all();
  }
}

void WorkerPool::DeliverResults() {
  std::unique_lock lock(_mutex);
  const auto allFinished = [this] { return std::ranges::all_of(_jobs, &Job::IsFinished); };
  if (Engine::Current().HasVirtualClock() && !allFinished()) {
    const auto begin = std::chrono::steady_clock::now();
    _changed.wait(lock, allFinished);
    _waitTime += std::chrono::steady_clock::now() - begin;
  }

  std::vector<std::unique_ptr<Job>> finished;
  for (auto& job : _jobs)
    if (job->IsFinished) finished.push_back(std::move(job));
  std::erase(_jobs, nullptr);
  const auto posted = std::exchange(_posted, {});
  // Actions and continuations may call `Run` or `PostToMainThread`, which take this lock again.
  // What they post waits for the next delivery.
  lock.unlock();

  for (const auto& action : posted) RunReporting(action);
  for (const auto& job : finished) job->Failure ? job->Done.Fail(job->Failure) : job->Done.Complete();
}

Task<> RunOnWorker(std::function<void()> job) { return Engine::Module<WorkerPool>().Run(std::move(job)); }

void PostToMainThread(std::function<void()> action) {
  const std::lock_guard lock(CurrentPool().Mutex);
  // Without a pool the action is dropped.
  if (CurrentPool().Pool) CurrentPool().Pool->Post(std::move(action));
}

std::chrono::nanoseconds WorkerWaitTime() { return Engine::Module<WorkerPool>().WaitTime(); }

bool IsMainThread() {
  const std::lock_guard lock(CurrentPool().Mutex);
  // Without a pool there is nothing to compare with, and every caller is told yes.
  return !CurrentPool().Pool || CurrentPool().Pool->IsMainThread();
}

}  // namespace Tidewell
