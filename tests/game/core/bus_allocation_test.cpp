/*
 * Replaces the global allocation operators with counting ones, then checks that publishing bus
 * messages leaves the count unchanged. Each test subscribes first, reads the counter, publishes a
 * hundred times and reads it again, so what subscribing allocates stays out of the comparison.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "game/core/bus/base_message.h"

// The sanitizers bring an allocator of their own.
#if !__has_feature(address_sanitizer) && !__has_feature(thread_sanitizer)

namespace {

thread_local size_t Allocations = 0;

}  // namespace

void* operator new(size_t size) {
  ++Allocations;
  // malloc(0) may return null, which would read as a failure here, so an empty request asks for
  // one byte.
  if (void* const memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace Tidewell {
namespace {

struct Drizzle : BaseMessage<Drizzle> {
  int Drops;
};

// Aimed at a few barrels by number.
struct Shower : BaseMessage<Shower> {
  std::vector<EventKey> Barrels;
  std::span<const EventKey> Targets() const { return Barrels; }
};

struct Barrel final : public virtual Object {
  void Catch(const Drizzle& drizzle) { Water += drizzle.Drops; }

  int Water = 0;
};

TEST(BusTest, PublishingAllocatesNothing) {
  const auto barrel = New<Barrel>();
  const size_t atFirst = Allocations;
  Subscriptions subscriptions;
  for (int priority = 0; priority < 10; ++priority)
    subscriptions += Drizzle::Subscribe(barrel, &Barrel::Catch, priority % 3);
  const size_t subscribed = Allocations;
  // Shows that the counter is live; without it the equality below would hold even if nothing were
  // counted.
  ASSERT_GT(subscribed, atFirst);

  for (int count = 0; count < 100; ++count) Drizzle::Publish(1);
  EXPECT_EQ(Allocations, subscribed);
  EXPECT_EQ(barrel->Water, 1000);
}

TEST(BusTest, PublishingToTargetsAllocatesNothingAndReachesOnlyThem) {
  std::vector<Ref<Barrel>> barrels;
  // Declared after the barrels and so destroyed before them; the handlers hold raw pointers that
  // the barrels vector keeps alive.
  Subscriptions subscriptions;
  for (EventKey number = 0; number < 20; ++number) {
    const auto barrel = barrels.emplace_back(New<Barrel>());
    subscriptions += Shower::SubscribeFor(number, barrel, [barrel = barrel.Get()] { ++barrel->Water; });
  }
  // Built before the count is read, since its vector allocates. Key 3 is listed twice, yet its
  // barrel is expected to be reached once per publish: 100, not 200.
  const Shower shower{{}, {3, 4, 3}};
  const size_t subscribed = Allocations;
  for (int count = 0; count < 100; ++count) Shower::Publish(shower);
  EXPECT_EQ(Allocations, subscribed);
  for (EventKey number = 0; number < 20; ++number)
    EXPECT_EQ(barrels[number]->Water, number == 3 || number == 4 ? 100 : 0) << number;
}

}  // namespace
}  // namespace Tidewell

#endif
