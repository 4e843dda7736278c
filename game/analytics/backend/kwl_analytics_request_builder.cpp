#include "game/analytics/backend/kwl_analytics_request_builder.h"

#include <unordered_set>

#include "engine/loop/engine.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/core/global/analytics_constants.h"

namespace Tidewell {
namespace {

struct AnalyticsQueue final : EngineModule {
  AnalyticEvents Events;
  std::unordered_set<int64_t> Keys;
  int64_t HashCounter = 0;

  void Push(int64_t key, Ref<IAnalyticEventData> data) {
    Keys.insert(key);
    Events.emplace_back(key, std::move(data));
  }
  void PushNew(Ref<IAnalyticEventData> data) { Push(++HashCounter, std::move(data)); }
};

AnalyticsQueue& Queue() { return Engine::Module<AnalyticsQueue>(); }

bool TryGetActions(AnalyticEvents& events, bool clear) {
  AnalyticsQueue& queue = Queue();
  if (queue.Events.empty()) return false;
  if (clear) {
    events = std::exchange(queue.Events, {});
    queue.Keys.clear();
  } else {
    events = queue.Events;
  }
  return true;
}

}  // namespace

std::string AnalyticEventData::GetDate() const { return _container->Parameters().ToJsonText(); }

void KwlAnalyticsRequestBuilder::AddEvent(Ref<IAnalyticsEventContainer> container) {
  container->Parameters().Add(Global::Analytics::Events::IS_ENGINE_VERSION, true);
  Queue().PushNew(New<AnalyticEventData>(std::move(container)));
}

void KwlAnalyticsRequestBuilder::AddEvents(const AnalyticEvents& events) {
  AnalyticsQueue& queue = Queue();
  for (const auto& [key, data] : events) {
    if (queue.Keys.contains(key) || key > queue.HashCounter)
      queue.PushNew(data);
    else
      queue.Push(key, data);
  }
}

void KwlAnalyticsRequestBuilder::AddEvents(const std::vector<Ref<IAnalyticEventData>>& events) {
  for (const auto& data : events) Queue().PushNew(data);
}

void KwlAnalyticsRequestBuilder::AddEvents(const std::vector<std::string>& jsonTexts) {
  for (const auto& text : jsonTexts) Queue().PushNew(New<CompletedAnalyticEventData>(text));
}

void KwlAnalyticsRequestBuilder::Clear() {
  AnalyticsQueue& queue = Queue();
  queue.Events.clear();
  queue.Keys.clear();
  queue.HashCounter = 0;
}

bool KwlAnalyticsRequestBuilder::TryPopActions(AnalyticEvents& events) { return TryGetActions(events, true); }

bool KwlAnalyticsRequestBuilder::TryPeekActions(AnalyticEvents& events) { return TryGetActions(events, false); }

size_t KwlAnalyticsRequestBuilder::Count() { return Queue().Events.size(); }

}  // namespace Tidewell
