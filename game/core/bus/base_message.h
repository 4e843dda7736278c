#pragma once

#include "game/core/bus/message_bus.h"

namespace Tidewell {

// A message is a plain record that derives from this with its own name:
//
//   struct TimeLapsChanged : BaseMessage<TimeLapsChanged> { int64_t Full; int64_t Delta; };
//
// Publishing calls the subscribers at once, as an Event does, and a subscriber's failure reaches the publisher.
template <class TMessage>
struct BaseMessage {
  static void Publish(const TMessage& message) { MessageBus::Channel<TMessage>().Invoke(message); }

  // With the fields in their order.
  template <class... Fields>
    requires(!(std::is_same_v<std::remove_cvref_t<Fields>, TMessage> || ...))
  static void Publish(Fields&&... fields) {
    Publish(TMessage(BaseMessage{}, std::forward<Fields>(fields)...));
  }

  // As Event::Subscribe: an owner, a handler that takes the message or nothing, and maybe a priority.
  template <class... Args>
  static Subscription Subscribe(Args&&... args) {
    return MessageBus::Channel<TMessage>().Subscribe(std::forward<Args>(args)...);
  }
};

// A message that is delivered in the next frame. Its subscribers may return tasks, which run side by side; one that
// fails is reported and does not disturb the others.
template <class TMessage>
struct BaseAsyncMessage {
  template <class... Fields>
  static void Publish(Fields&&... fields) {
    MessageBus::Enqueue([message = TMessage(BaseAsyncMessage{}, std::forward<Fields>(fields)...)] {
      MessageBus::Channel<TMessage>().InvokeReporting(message);
    });
  }

  template <class... Args>
  static Subscription Subscribe(Args&&... args) {
    return MessageBus::Channel<TMessage>().Subscribe(std::forward<Args>(args)...);
  }
};

}  // namespace Tidewell
