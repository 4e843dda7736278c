#pragma once

#include <functional>

#include "base/events/event.h"

namespace Tidewell {

// What all messages share. It works with or without a running MessageService, so publishing never fails for lack of
// one; the service delivers the queue, and ends every subscription when it is released.
struct MessageBus {
  template <class TMessage>
  static Event<TMessage>& Channel() {
    static Event<TMessage>& channel = static_cast<Event<TMessage>&>(Register(new Event<TMessage>()));
    return channel;
  }

  static void Enqueue(std::function<void()> delivery);

  // What is published meanwhile waits for the next call.
  static void DeliverQueue();

  // Drops all subscribers and all that is queued.
  static void Clear();

private:
  static Detail::EventCore& Register(Detail::EventCore* channel);
};

}  // namespace Tidewell
