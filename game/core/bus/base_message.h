#pragma once

#include "game/core/bus/message_bus.h"

namespace Tidewell {

namespace Detail {

// A message aimed at some items names their ids with `Targets()`, and is heard by their own subscribers alone besides
// those of every message:
//
//   struct Hold : BaseMessage<Hold> {
//     uint32_t LocationItemId = 0;
//     std::span<const EventKey> Targets() const { return {&LocationItemId, 1}; }
//   };
template <class TMessage>
concept AimedMessage = requires(const TMessage& message) {
  { message.Targets() } -> std::convertible_to<std::span<const EventKey>>;
};

}  // namespace Detail

// A message is a plain record that derives from this with its own name:
//
//   struct TimeLapsChanged : BaseMessage<TimeLapsChanged> { int64_t Full; int64_t Delta; };
//
// Publishing calls the subscribers at once, as an Event does, and a subscriber's failure reaches the publisher.
template <class TMessage>
struct BaseMessage {
  static void Publish(const TMessage& message) {
    if constexpr (Detail::AimedMessage<TMessage>)
      MessageBus::Channel<TMessage>().InvokeFor(message.Targets(), message);
    else
      MessageBus::Channel<TMessage>().Invoke(message);
  }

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

  // For a message aimed at items: as Subscribe, hearing only those aimed at `itemId`, in the same order among all
  // subscribers as any other. The others cost its publisher nothing, however many items listen.
  template <class... Args>
  static Subscription SubscribeFor(EventKey itemId, Args&&... args) {
    static_assert(Detail::AimedMessage<TMessage>, "Only a message that names its targets can be heard for one");
    return MessageBus::Channel<TMessage>().SubscribeFor(itemId, std::forward<Args>(args)...);
  }
};

// A message that is delivered in the next frame, to those who listen as its frame begins and still do when their turn
// comes. Its subscribers may return tasks, which run side by side; one that fails is reported and does not disturb
// the others.
template <class TMessage>
struct BaseAsyncMessage {
  template <class... Fields>
  static void Publish(Fields&&... fields) {
    MessageBus::Enqueue([message = TMessage(BaseAsyncMessage{}, std::forward<Fields>(fields)...)] {
      MessageBus::Channel<TMessage>().InvokeReportingListeners(message);
    });
  }

  template <class... Args>
  static Subscription Subscribe(Args&&... args) {
    return MessageBus::Channel<TMessage>().Subscribe(std::forward<Args>(args)...);
  }
};

}  // namespace Tidewell
