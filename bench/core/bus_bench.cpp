/*
 * Times the message bus against a bare vector of weak pointers with the same ten listeners, then
 * two costs that depend on a count: making and dropping subscriptions, and a host frame while
 * timers wait. Both deliveries end in `Bucket::Catch`, which is kept out of line, so they do the
 * same work for each listener.
 */
#include <benchmark/benchmark.h>

#include "base/bytes/files.h"
#include "bench/bench_host.h"
#include "bench/measured.h"
#include "engine/host/headless_host.h"
#include "game/core/bus/base_message.h"
#include "game/core/timers/timer.h"

namespace Tidewell {
namespace {

struct Rain : BaseMessage<Rain> {
  int Drops;
};

struct Bucket final : public virtual Object {
  [[gnu::noinline]] void Catch(const Rain& rain) { Water += rain.Drops; }

  int64_t Water = 0;
};

std::vector<Ref<Bucket>> TenBuckets() {
  std::vector<Ref<Bucket>> buckets;
  while (buckets.size() < 10) buckets.push_back(New<Bucket>());
  return buckets;
}

void PublishOnBus(benchmark::State& state) {
  const auto buckets = TenBuckets();
  Subscriptions subscriptions;
  for (const auto& bucket : buckets) subscriptions += Rain::Subscribe(bucket, &Bucket::Catch);
  for (auto _ : Measured(state)) Rain::Publish(1);
}

// The least that any delivery to weakly held listeners costs.
void PublishToWeakVector(benchmark::State& state) {
  const auto buckets = TenBuckets();
  std::vector<std::weak_ptr<Bucket>> listeners;
  // `buckets` holds the owners through the loop, so each `lock` succeeds and every listener gets
  // its drop.
  for (const auto& bucket : buckets) listeners.emplace_back(bucket.Shared());
  for (auto _ : Measured(state))
    for (const auto& listener : listeners)
      if (const auto bucket = listener.lock()) bucket->Catch({.Drops = 1});
}

void SubscribeAndDrop(benchmark::State& state) {
  const auto bucket = New<Bucket>();
  for (auto _ : Measured(state)) {
    // Lives for one iteration, so the time holds the dropping as well as the subscribing.
    Subscriptions subscriptions;
    for (int count = 0; count < state.range(); ++count) subscriptions += Rain::Subscribe(bucket, &Bucket::Catch);
  }
}

void FrameWithTimers(benchmark::State& state) {
  const TemporaryFolder folder;
  const HeadlessHost host(BenchHost(folder.Path()));
  // Made before the loop, so the timed frames carry waiting timers and not their creation.
  for (int count = 0; count < state.range(); ++count) Timer::Create(1h);
  for (auto _ : Measured(state)) Engine::Current().Step({});
}

BENCHMARK(PublishOnBus)->Name("Publish/Bus");
BENCHMARK(PublishToWeakVector)->Name("Publish/WeakVector");
BENCHMARK(SubscribeAndDrop)->Name("Subscriptions")->Arg(1000)->Arg(10000);
BENCHMARK(FrameWithTimers)->Name("Timers")->Arg(100)->Arg(10000);

}  // namespace
}  // namespace Tidewell
