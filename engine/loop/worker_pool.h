#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "base/async/task_source.h"
#include "engine/loop/engine.h"

namespace Tidewell {

// The threads behind RunOnWorker, and the way back to the main thread.
class WorkerPool final : public EngineModule {
public:
  WorkerPool();
  void Stop() override;

  Task<> Run(std::function<void()> work);
  void Post(std::function<void()> action);
  bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }
  std::chrono::nanoseconds WaitTime() const { return _waitTime; }

private:
  // Made, finished and destroyed on the main thread, so that what the work has captured dies there.
  struct Job {
    std::function<void()> Work;
    TaskSource<> Done;
    std::exception_ptr Failure;
    bool IsFinished = false;
  };

  void Serve();
  void DeliverResults();

  const std::thread::id _mainThread = std::this_thread::get_id();
  std::vector<std::unique_ptr<Job>> _jobs;
  std::vector<std::thread> _threads;
  Subscription _delivery;

  std::mutex _mutex;
  std::condition_variable _changed;
  std::deque<Job*> _queue;
  std::vector<std::function<void()>> _posted;
  bool _isStopping = false;
  std::chrono::nanoseconds _waitTime{};
};

}  // namespace Tidewell
