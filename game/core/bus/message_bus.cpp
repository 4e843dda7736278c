/*
 * Holds the process-wide list of message channels and the queue of delayed deliveries, both
 * created on first use.
 */
#include "game/core/bus/message_bus.h"

#include <utility>

#include "base/diagnostics/console.h"

namespace Tidewell {
namespace {

struct BusState {
  std::vector<Detail::EventCore*> Channels;
  std::vector<std::function<void()>> Queue;
};

// Never destroyed, like the channels, so that no handle can outlive it.
BusState& Bus() {
  static auto* const state = new BusState();
  return *state;
}

}  // namespace

Detail::EventCore& MessageBus::Register(Detail::EventCore* channel) { return *Bus().Channels.emplace_back(channel); }

void MessageBus::Enqueue(std::function<void()> delivery) { Bus().Queue.push_back(std::move(delivery)); }

void MessageBus::DeliverQueue() {
  // The queue is swapped out first, so a delivery that enqueues another does not grow the vector
  // being walked.
  for (const auto& delivery : std::exchange(Bus().Queue, {})) RunReporting(delivery);
}

void MessageBus::Clear() {
  // Walks a copy, since a channel registered during a Clear would change the list. Channels stay
  // registered; only their subscribers go.
  for (Detail::EventCore* channel : std::vector(Bus().Channels)) channel->Clear();
  Bus().Queue.clear();
}

}  // namespace Tidewell
