#pragma once

#include "base/math/scalar.h"
#include "engine/tween/tween.h"

namespace Tidewell {

// Takes a number, a vector or a colour from what it is when the tween begins to an end value.
template <class T>
class ValueTween final : public Tween {
public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter get, Setter set, T end, float duration)
      : Tween(duration), _get(std::move(get)), _set(std::move(set)), _end(end) {}

  // Starts from this value instead, and shows it at once.
  Ref<ValueTween> From(T start) {
    _start = start;
    if (IsAlive() && !HasLostTarget()) Set(start);
    return this;
  }

  // The end value counts from the start value.
  Ref<ValueTween> SetRelative() { return With(_isRelative, true); }

  // Restarts the same tween, callbacks and all, on a new stretch.
  void ChangeValues(T start, T end, float duration) {
    _start = start;
    _end = end;
    SetDuration(duration);
    Restart();
  }

private:
  void Begin() override {
    if (!_start) _start = _get();
  }

  void Show(float progress, Way) override {
    const T start = _start.value();
    const T end = _isRelative ? start + _end : _end;
    if constexpr (std::is_integral_v<T>)
      Set(RoundToInt(LerpUnclamped<double>(start, end, progress)));
    else
      Set(progress == 1 ? end : LerpUnclamped(start, end, progress));
  }

  // Through a copy, since the setter may kill the tween.
  void Set(T value) const { std::invoke(Setter(_set), value); }

  void Release() override {
    _get = nullptr;
    _set = nullptr;
  }

  Getter _get;
  Setter _set;
  std::optional<T> _start;
  T _end;
  bool _isRelative = false;
};

}  // namespace Tidewell
