#pragma once

#include <functional>
#include <type_traits>

#include "base/object/object.h"

namespace Tidewell {

using Action = std::function<void()>;

namespace Detail {

// A handler may be a method or a lambda, and may take all of the arguments or none.
template <class Owner, class Handler, class... Args>
decltype(auto) InvokeHandler(Owner* owner, Handler& handler, Args&&... args) {
  if constexpr (std::is_member_function_pointer_v<std::remove_const_t<Handler>>) {
    if constexpr (requires { (owner->*handler)(std::forward<Args>(args)...); })
      return (owner->*handler)(std::forward<Args>(args)...);
    else
      return (owner->*handler)();
  } else if constexpr (requires { handler(std::forward<Args>(args)...); }) {
    return handler(std::forward<Args>(args)...);
  } else {
    return handler();
  }
}

// Calls a handler whose result nobody wants; a task that it returns runs on.
template <class Owner, class Handler, class... Args>
void RunHandler(Owner* owner, Handler& handler, Args&&... args) {
  if constexpr (requires { InvokeHandler(owner, handler, std::forward<Args>(args)...).Forget(); })
    InvokeHandler(owner, handler, std::forward<Args>(args)...).Forget();
  else
    InvokeHandler(owner, handler, std::forward<Args>(args)...);
}

template <class Owner, class Handler>
class Binding {
public:
  Binding(Owner* owner, Handler handler)
      : _owner(owner), _life(owner->shared_from_this()), _handler(std::move(handler)) {}

  template <class Result, class... Args>
  operator std::function<Result(Args...)>() const {
    return [self = *this](Args... args) mutable -> Result {
      const auto alive = self._life.lock();
      if constexpr (std::is_void_v<Result>) {
        if (alive) RunHandler(self._owner, self._handler, std::forward<Args>(args)...);
      } else {
        if (!alive) return Result{};
        return InvokeHandler(self._owner, self._handler, std::forward<Args>(args)...);
      }
    };
  }

private:
  Owner* _owner;
  std::weak_ptr<const Object> _life;
  Handler _handler;
};

}  // namespace Detail

// A callback that is safe to store, as any std::function: `model->OnOk = Bind(this, &Shop::Buy);`. The owner is held
// weakly and kept alive for the call, so a plain lambda may capture it. Once the owner is gone the callback does
// nothing and answers a default value.
template <class Owner, class Handler>
auto Bind(Owner* owner, Handler handler) {
  return Detail::Binding<Owner, Handler>(owner, std::move(handler));
}

template <class Owner, class Handler>
auto Bind(const Ref<Owner>& owner, Handler handler) {
  return Bind(&*owner, std::move(handler));
}

}  // namespace Tidewell
