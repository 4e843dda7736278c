#pragma once

#include <span>
#include <string_view>

#include "base/async/task_state.h"
#include "base/diagnostics/errors.h"
#include "base/object/object.h"

namespace Tidewell {

// A coroutine that starts at once and runs until it really has to wait. Whoever ends it resumes its waiters inside
// that call. Copies share the outcome, and any number may await it. Main thread only.
template <class T = void>
class [[nodiscard]] Task {
public:
  // A task that has already succeeded, with the default value of T.
  Task()
    requires std::is_void_v<T>
  = default;
  Task()
    requires(!std::is_void_v<T>)
      : Task(FromResult(T{})) {}

  explicit Task(std::shared_ptr<Detail::TaskState> state) : _state(std::move(state)) {}

  // Any task can stand in where the result is of no interest.
  template <class U>
    requires(std::is_void_v<T> && !std::is_void_v<U>)
  Task(const Task<U>& other) : _state(other._state) {}

  static Task Completed()
    requires std::is_void_v<T>
  {
    return {};
  }

  template <class U = T>
  static Task FromResult(U&& result) {
    auto state = Detail::NewState<T>();
    static_cast<Detail::ResultState<T>&>(*state).Result.emplace(std::forward<U>(result));
    state->Finish();
    return Task(std::move(state));
  }

  bool IsDone() const { return !_state || _state->IsDone(); }
  bool IsSucceeded() const { return IsDone() && !Failure(); }
  bool IsCancelled() const { return IsCancellation(Failure()); }

  // What the task ended with, a cancellation included; null while it runs and after success.
  std::exception_ptr Failure() const { return _state && _state->IsDone() ? _state->Failure() : nullptr; }

  // The result of a task that is done; throws its failure.
  T Result() const {
    if (_state) _state->ThrowUnlessSucceeded();
    if constexpr (!std::is_void_v<T>) return *static_cast<const Detail::ResultState<T>&>(*_state).Result;
  }

  // Lets the task run on with nobody waiting. A failure goes to Console::ReportUnobserved.
  void Forget() const {
    if (_state) _state->ReportFailureWhenDone();
  }

  // Calls back however the task ends; at once when it has.
  void WhenDone(std::function<void()> callback) const { _state ? _state->WhenDone(std::move(callback)) : callback(); }

  // A wait that ends as this task does, or as cancelled as soon as the token is. The work itself goes on.
  Task WithToken(const CancellationToken& token) const {
    if (!token.CanBeCancelled() || (IsDone() && !token.IsCancelled())) return *this;
    auto state = Detail::NewState<T>();
    state->Follow(_state, token);
    return Task(std::move(state));
  }

  // Awaiting gives a copy of the result, which other copies of the task may still ask for; a task awaited as a
  // temporary that nobody else holds hands its result over instead.
  class Awaiter {
  public:
    Awaiter(const Task& task, bool mayTake) : _task(task), _mayTake(mayTake) {}

    bool await_ready() const { return _task.IsDone(); }
    void await_suspend(std::coroutine_handle<> waiter) const { _task._state->AddWaiter(waiter); }
    T await_resume() const {
      if constexpr (std::is_void_v<T>) {
        _task.Result();
      } else {
        if (!_mayTake || _task._state.use_count() != 1) return _task.Result();
        _task._state->ThrowUnlessSucceeded();
        return std::move(*static_cast<Detail::ResultState<T>&>(*_task._state).Result);
      }
    }

  private:
    const Task& _task;
    bool _mayTake;
  };
  Awaiter operator co_await() const& { return {*this, false}; }
  Awaiter operator co_await() && { return {*this, true}; }

  // Waits for the end, however it comes, and throws nothing: a waiter that may find itself no longer wanted then
  // ends without unwinding, which a failure passed up through every frame costs. Ask the task afterwards.
  struct SettledAwaiter {
    bool await_ready() const { return !State || State->IsDone(); }
    void await_suspend(std::coroutine_handle<> waiter) const { State->AddWaiter(waiter); }
    void await_resume() const noexcept {}

    std::shared_ptr<Detail::TaskState> State;
  };
  SettledAwaiter Settled() const { return {_state}; }

private:
  template <class>
  friend class Task;

  std::shared_ptr<Detail::TaskState> _state;
};

namespace Detail {

class PromiseCore {
public:
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> frame) const noexcept;
    void await_resume() const noexcept {}

    PromiseCore* Promise;
  };

  PromiseCore(std::shared_ptr<TaskState> state, const Object* self);
  ~PromiseCore();

  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {this}; }
  void unhandled_exception() noexcept;

  static void* operator new(std::size_t size) { return TakeTaskMemory(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { GiveTaskMemory(frame, size); }

protected:
  std::shared_ptr<TaskState> _state;

private:
  std::shared_ptr<const Object> _self;
};

template <class T>
class Promise : public PromiseCore {
public:
  explicit Promise(const Object* self = nullptr) : PromiseCore(NewState<T>(), self) {}

  Task<T> get_return_object() const { return Task<T>(_state); }
  void return_value(T result) { static_cast<ResultState<T>&>(*_state).Result.emplace(std::move(result)); }
};

template <>
class Promise<void> : public PromiseCore {
public:
  explicit Promise(const Object* self = nullptr) : PromiseCore(NewState<void>(), self) {}

  Task<> get_return_object() const { return Task<>(_state); }
  void return_void() const {}
};

// The promise of an Object's method, which keeps `this` alive until the coroutine ends.
template <class T>
class MethodPromise : public Promise<T> {
public:
  template <class... Parameters>
  explicit MethodPromise(const Object& self, const Parameters&...) : Promise<T>(&self) {}
};

template <class T>
class FunctionPromise : public Promise<T> {
public:
  FunctionPromise() = default;
};

template <class T>
constexpr bool IsBorrowed =
    std::is_reference_v<T> || (std::is_pointer_v<T> && !std::is_function_v<std::remove_pointer_t<T>>);
template <class Char>
constexpr bool IsBorrowed<std::basic_string_view<Char>> = true;
template <class T, size_t Extent>
constexpr bool IsBorrowed<std::span<T, Extent>> = true;
template <class T>
constexpr bool IsBorrowed<std::initializer_list<T>> = true;
template <class T>
constexpr bool IsBorrowed<std::reference_wrapper<T>> = true;
template <class T>
constexpr bool IsBorrowed<std::optional<T>> = IsBorrowed<T>;

template <class T, class... Parameters>
struct PromiseFor {
  static_assert(!(IsBorrowed<Parameters> || ...),
                "A Task may outlive its caller: take parameters by value, write `this Type self` on a value's "
                "method and `(this auto)` on a lambda");
  using promise_type = FunctionPromise<T>;
};

template <class T, class Self, class... Parameters>
  requires std::is_base_of_v<Object, Self>
struct PromiseFor<T, Self&, Parameters...> : PromiseFor<T, void, Parameters...> {
  using promise_type = MethodPromise<T>;
};

}  // namespace Detail
}  // namespace Tidewell

template <class T, class... Parameters>
struct std::coroutine_traits<Tidewell::Task<T>, Parameters...> : Tidewell::Detail::PromiseFor<T, Parameters...> {};
