#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "base/object/object.h"

namespace Tidewell {

class IAnalyticsEventContainer;

// One queued event of our own backend; its JSON is made only when it is sent or written to the file.
class IAnalyticEventData : public virtual Object {
public:
  virtual std::string GetDate() const = 0;
};

// Its JSON is made at the first send, on a worker, and kept: a batch that fails goes again as it was. The batch's post
// and the queue file's write may ask for it at once, each on a worker of its own, so it is made once for both.
class AnalyticEventData final : public IAnalyticEventData {
public:
  explicit AnalyticEventData(Ref<IAnalyticsEventContainer> container) : _container(std::move(container)) {}
  std::string GetDate() const override;

private:
  Ref<IAnalyticsEventContainer> _container;
  mutable std::once_flag _made;
  mutable std::string _json;
};

// Read back from the queue file.
class CompletedAnalyticEventData final : public IAnalyticEventData {
public:
  explicit CompletedAnalyticEventData(std::string json) : _json(std::move(json)) {}
  std::string GetDate() const override { return _json; }

private:
  std::string _json;
};

// The queued events, under their keys, in the order of queueing.
using AnalyticEvents = std::vector<std::pair<int64_t, Ref<IAnalyticEventData>>>;

// The events that wait for our own backend. It belongs to the process, not to the session.
namespace KwlAnalyticsRequestBuilder {

// Marks the event as one of this client's and queues it. Fails when it is marked already.
void AddEvent(Ref<IAnalyticsEventContainer> container);

// Counts the clears, which start the keys again.
uint64_t Generation();

// Puts events back under their own keys, after those queued meanwhile. When the queue has been cleared since they
// were taken, their keys may be taken again, and they get new ones.
void AddEvents(const AnalyticEvents& events, uint64_t poppedInGeneration);
void AddEvents(AnalyticEvents&& events, uint64_t poppedInGeneration);  // The same, without copying them.
void AddEvents(const AnalyticEvents& events);                          // Taken in this generation.
void AddEvents(const std::vector<Ref<IAnalyticEventData>>& events);
void AddEvents(const std::vector<std::string>& jsonTexts);

// Empties the queue and starts the keys at 1 again.
void Clear();

// False when nothing is queued; the copy keeps the queue's order.
bool TryPopActions(AnalyticEvents& events);
bool TryPeekActions(AnalyticEvents& events);
bool TryPeekActions(AnalyticEvents& events, size_t last);  // Only the last ones, as the queue file keeps them.

// The keys of the last `count` queued events, in the queue's order, without holding the events.
std::vector<int64_t> Keys(size_t count);

size_t Count();

}  // namespace KwlAnalyticsRequestBuilder
}  // namespace Tidewell
