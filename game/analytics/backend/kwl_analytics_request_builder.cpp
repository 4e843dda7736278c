/*
 * Holds analytics events in one queue, kept in an engine module. New events get a growing key; a
 * caller pops or peeks them and can put popped ones back through AddEvents. Clear restarts the
 * keys and raises Generation, which lets AddEvents tell whether returned keys still fit the queue.
 * A caller that may return events therefore notes Generation when it pops and passes it back with
 * them.
 */
#include "game/analytics/backend/kwl_analytics_request_builder.h"

#include <algorithm>
#include <iterator>

#include "engine/loop/engine.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/core/global/analytics_constants.h"

namespace Tidewell {
namespace {

struct AnalyticsQueue final : EngineModule {
  AnalyticEvents Events;
  int64_t HashCounter = 0;
  uint64_t Generation = 0;

  void PushNew(Ref<IAnalyticEventData> data) { Events.emplace_back(++HashCounter, std::move(data)); }
};

AnalyticsQueue& Queue() { return Engine::Module<AnalyticsQueue>(); }

bool TryGetActions(AnalyticEvents& events, bool clear) {
  AnalyticsQueue& queue = Queue();
  // An empty queue leaves the caller's events untouched.
  if (queue.Events.empty()) return false;
  if (clear) {
    events = std::exchange(queue.Events, {});
  } else {
    events = queue.Events;
  }
  return true;
}

}  // namespace

std::string AnalyticEventData::GetDate() const {
  // The text is made on the first call and kept, so parameters added later do not appear in it.
  // With call_once it is made a single time even when threads ask together.
  std::call_once(_made, [this] { _json = _container->Parameters().ToJsonText(); });
  return _json;
}

void KwlAnalyticsRequestBuilder::AddEvent(Ref<IAnalyticsEventContainer> container) {
  container->Parameters().Add(Global::Analytics::Events::IS_ENGINE_VERSION, true);
  Queue().PushNew(New<AnalyticEventData>(std::move(container)));
}

uint64_t KwlAnalyticsRequestBuilder::Generation() { return Queue().Generation; }

void KwlAnalyticsRequestBuilder::AddEvents(const AnalyticEvents& events, uint64_t poppedInGeneration) {
  AnalyticsQueue& queue = Queue();
  // After a Clear the old keys may be in use again, so the events get new ones: with keys 1 to 3
  // popped, then a Clear and one new event under key 1, the returned ones become 2, 3 and 4.
  if (poppedInGeneration != queue.Generation) {
    for (const auto& [key, data] : events) queue.PushNew(data);
    return;
  }
  // Keys only grow within a generation, so nothing queued since can hold one of these.
  queue.Events.insert(queue.Events.end(), events.begin(), events.end());
}

void KwlAnalyticsRequestBuilder::AddEvents(AnalyticEvents&& events, uint64_t poppedInGeneration) {
  AnalyticsQueue& queue = Queue();
  if (poppedInGeneration != queue.Generation) {
    for (auto& [key, data] : events) queue.PushNew(std::move(data));
  } else if (queue.Events.empty()) {
    queue.Events = std::move(events);
  } else {
    queue.Events.insert(queue.Events.end(), std::make_move_iterator(events.begin()),
                        std::make_move_iterator(events.end()));
  }
  events.clear();
}

// Keeps the keys as they are, so they must come from the current generation.
void KwlAnalyticsRequestBuilder::AddEvents(const AnalyticEvents& events) { AddEvents(events, Queue().Generation); }

void KwlAnalyticsRequestBuilder::AddEvents(const std::vector<Ref<IAnalyticEventData>>& events) {
  for (const auto& data : events) Queue().PushNew(data);
}

void KwlAnalyticsRequestBuilder::AddEvents(const std::vector<std::string>& jsonTexts) {
  for (const auto& text : jsonTexts) Queue().PushNew(New<CompletedAnalyticEventData>(text));
}

void KwlAnalyticsRequestBuilder::Clear() {
  AnalyticsQueue& queue = Queue();
  queue.Events.clear();
  queue.HashCounter = 0;
  ++queue.Generation;
}

bool KwlAnalyticsRequestBuilder::TryPopActions(AnalyticEvents& events) { return TryGetActions(events, true); }

bool KwlAnalyticsRequestBuilder::TryPeekActions(AnalyticEvents& events) { return TryGetActions(events, false); }

bool KwlAnalyticsRequestBuilder::TryPeekActions(AnalyticEvents& events, size_t last) {
  const AnalyticEvents& queued = Queue().Events;
  if (queued.empty()) return false;
  // Copies the newest entries, at most as many as are queued. With 0 asked of a filled queue,
  // events ends up empty and the result is still true.
  events.assign(queued.end() - static_cast<ptrdiff_t>(std::min(last, queued.size())), queued.end());
  return true;
}

// Picks the same tail as TryPeekActions with a count, in queue order: of the keys 4 to 8, a count
// of 2 gives 7 and 8.
std::vector<int64_t> KwlAnalyticsRequestBuilder::Keys(size_t count) {
  const AnalyticEvents& queued = Queue().Events;
  const size_t taken = std::min(count, queued.size());
  std::vector<int64_t> keys;
  keys.reserve(taken);
  for (auto event = queued.end() - static_cast<ptrdiff_t>(taken); event != queued.end(); ++event)
    keys.push_back(event->first);
  return keys;
}

size_t KwlAnalyticsRequestBuilder::Count() { return Queue().Events.size(); }

}  // namespace Tidewell
