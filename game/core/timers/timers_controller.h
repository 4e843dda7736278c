#pragma once

#include <functional>
#include <utility>

#include "base/containers/ordered_map.h"
#include "game/core/timers/timer.h"

namespace Tidewell {

enum class CompleteTimer { No, Yes };

// One timer for each key, for a feature that runs many. They are released with the controller.
template <class Key>
class TimersController {
public:
  TimersController() = default;
  TimersController(const TimersController&) = delete;
  TimersController& operator=(const TimersController&) = delete;
  ~TimersController() { ReleaseTimers(); }

  Ref<Timer> TryGet(const Key& key) const { return _timers.contains(key) ? _timers.at(key) : nullptr; }

  // Replaces the key's timer. A time that has passed calls back at once.
  Ref<Timer> Create(Key key, DateTime completionTime, std::function<void(Key)> onComplete,
                    CompleteTimer former = CompleteTimer::No) {
    ReleaseTimer(key, former);
    const Ref<Timer> timer = _timers[key] = Timer::Create(completionTime, AutoStart::No);
    // The controller releases its timers when it dies, and a released timer calls nobody back: `this` outlives it.
    const auto finish = [this, key, onComplete] {
      ReleaseTimer(key);
      if (onComplete) onComplete(key);
    };
    timer->CompletedEvent.Subscribe(finish).Detach();
    timer->Start();
    return timer;
  }

  void ReleaseTimer(Key key, CompleteTimer complete = CompleteTimer::No) {
    const Ref<Timer> timer = TryGet(key);
    if (!timer) return;
    _timers.erase(key);
    complete == CompleteTimer::Yes ? timer->CompleteImmediate() : timer->Release();
  }

  void ReleaseTimers(CompleteTimer complete = CompleteTimer::No) {
    for (const auto& [key, timer] : std::exchange(_timers, {}))
      complete == CompleteTimer::Yes ? timer->CompleteImmediate() : timer->Release();
  }

private:
  OrderedMap<Key, Ref<Timer>> _timers;
};

}  // namespace Tidewell
