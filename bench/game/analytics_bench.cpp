/*
 * Fills the request builder's queue with events of one shape, then times adding more behind them,
 * so a cost that grew with the queue would show between the two runs.
 */
#include <benchmark/benchmark.h>

#include "base/bytes/files.h"
#include "bench/bench_host.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "game/analytics/backend/kwl_analytics_request_builder.h"
#include "game/analytics/events/analytics_event_container.h"

namespace Tidewell {
namespace {

Ref<IAnalyticsEventContainer> QueuedEvent(int index) {
  AnalyticsParameters parameters;
  parameters.Add("subtype", "upgrade");
  parameters.Add("storage_type", "siloStorage");
  parameters.Add("storage_level", index);
  parameters.Add("type", "storage");
  return New<MainAnalyticsEventContainer>("storage", std::move(parameters));
}

// Queueing one event behind so many: no JSON is made, and nothing looks at those before it.
void AnalyticsEnqueue(benchmark::State& state) {
  const TemporaryFolder folder;
  const HeadlessHost host(BenchHost(folder.Path()));
  for (int index = 0; index < state.range(0); ++index) KwlAnalyticsRequestBuilder::AddEvent(QueuedEvent(index));
  int index = 0;
  // Making the event is timed too, but it is the same work at either queue length.
  for (auto _ : Measured(state)) KwlAnalyticsRequestBuilder::AddEvent(QueuedEvent(++index));
  state.counters["queued"] = static_cast<double>(KwlAnalyticsRequestBuilder::Count());
}

// The iterations are fixed because each one queues another event: both runs add equally many and
// differ only in what stood before.
BENCHMARK(AnalyticsEnqueue)->Arg(10)->Arg(10'000)->Iterations(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
