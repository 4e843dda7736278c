#pragma once

#include "base/events/bind.h"
#include "base/events/event.h"

namespace Tidewell {

// A model's callback, which several parties may want: `=` replaces them all, `+=` adds one for good, and Subscribe adds
// one for as long as its handle is held.
class ModelCallback : public Event<> {
public:
  ModelCallback& operator=(Action callback) {
    Clear();
    *this += std::move(callback);
    return *this;
  }

  void operator+=(Action callback) {
    if (callback) Subscribe(std::move(callback)).Detach();
  }
};

}  // namespace Tidewell
