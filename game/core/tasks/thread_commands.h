#pragma once

#include <functional>
#include <utility>

#include "engine/loop/workers.h"

// Slow work that touches no game object, done on another thread. The caller resumes on the main thread.
namespace Tidewell {

struct ThreadActionCommand {
  Task<> Execute() const { return RunOnWorker(Work); }

  std::function<void()> Work;
};

// ThreadFuncCommand<Out> computes a result; ThreadFuncCommand<In, Out> applies its function to the argument it was
// built with, which the worker takes as a copy of its own.
template <class... Types>
struct ThreadFuncCommand;

template <class Out>
struct ThreadFuncCommand<Out> {
  Task<Out> Execute() const { return ComputeOnWorker(Work); }

  std::function<Out()> Work;
};

template <class In, class Out>
struct ThreadFuncCommand<In, Out> {
  Task<Out> Execute() const {
    return ComputeOnWorker([work = Work, argument = Argument]() mutable { return work(std::move(argument)); });
  }

  std::function<Out(In)> Work;
  In Argument;
};

}  // namespace Tidewell
