#pragma once

#include "engine/loop/workers.h"

// Slow work that touches no game object, done on another thread. The caller resumes on the main thread.
namespace Tidewell {

struct ThreadActionCommand {
  Task<> Execute() const { return RunOnWorker(Work); }

  std::function<void()> Work;
};

template <class T>
struct ThreadFuncCommand {
  Task<T> Execute() const { return ComputeOnWorker(Work); }

  std::function<T()> Work;
};

}  // namespace Tidewell
