#include "base/events/event.h"

#include <gtest/gtest.h>

#include "base/diagnostics/errors.h"

namespace Tidewell {
namespace {

struct IListener : public virtual Object {};
struct IGreeter : public virtual Object {};

struct Listener final : IListener, IGreeter {
  void Add(int amount) { Sum += amount; }
  int Total() const { return Sum; }

  int Sum = 0;
};

TEST(Ref, ThrowsOnNullAndCastsAcrossInterfaces) {
  EXPECT_THROW(Ref<Listener>()->Add(1), NullReferenceError);
  const Ref<IListener> listener = New<Listener>();
  EXPECT_TRUE(As<IGreeter>(listener) == listener);
  EXPECT_EQ(listener->TypeName(), "Listener");
  EXPECT_THROW(Cast<Listener>(New<IGreeter>()), InvalidCastError);
}

TEST(Event, DeliversByPriorityOverASnapshot) {
  Event<> event;
  std::string calls;
  Subscriptions kept;
  Subscription dropped;
  Subscription droppedEarly = event.Subscribe([&] { calls += "x"; }, -1);
  kept += event.Subscribe([&] {
    calls += "a";
    dropped.Reset();
    droppedEarly.Reset();
    kept += event.Subscribe([&] { calls += "n"; });
  });
  dropped = event.Subscribe([&] { calls += "b"; });
  kept += event.Subscribe([&] { calls += "h"; }, 5);

  event.Invoke();
  event.Invoke();
  EXPECT_EQ(calls, "habhan");
}

// A handler added during a raise hears it only at a lower priority that already had handlers, whose turn is still to
// come; a handler that throws ends the raise there, and its caller gets the failure.
TEST(Event, ANewcomerHearsARaiseOnlyAtALowerPriorityThatStoodAndAFailureEndsIt) {
  Event<> event;
  std::string calls;
  Subscriptions kept;
  kept += event.Subscribe([&] { calls += "l"; }, -1);
  kept += event.Subscribe(
      [&] {
        calls += "h";
        if (calls.size() > 1) return;
        kept += event.Subscribe([&] { calls += "L"; }, -1);
        kept += event.Subscribe([&] { calls += "N"; }, -7);
        kept += event.Subscribe([&] { calls += "H"; }, 1000);
      },
      1000);
  event.Invoke();
  EXPECT_EQ(calls, "hlL");

  kept += event.Subscribe([&] { throw Error("rope"); });
  calls.clear();
  EXPECT_THROW(event.Invoke(), Error);
  EXPECT_EQ(calls, "hH");
}

TEST(Event, HoldsOwnersWeaklyButAliveForTheCall) {
  Event<int> event;
  auto listener = New<Listener>();
  const Weak<Listener> weak = listener;
  const std::function<int()> total = Bind(listener, &Listener::Total);
  event.Subscribe(listener, &Listener::Add).Detach();
  event.Invoke(2);
  EXPECT_EQ(total(), 2);

  const Subscription release = event.Subscribe(listener, [&] {
    listener = nullptr;
    EXPECT_TRUE(weak);
  });
  event.Invoke(3);
  EXPECT_FALSE(weak);
  EXPECT_EQ(total(), 0);
  event.Invoke(4);
}

TEST(Event, SurvivesAHandlerThatReentersOrDestroysIt) {
  auto event = std::make_unique<Event<int>>();
  std::string calls;
  const Subscription first = event->Subscribe([&](int depth) { depth == 0 ? event->Invoke(1) : event.reset(); });
  const Subscription second = event->Subscribe([&](int depth) { calls += std::to_string(depth); });
  event->Invoke(0);
  EXPECT_EQ(calls, "10");
}

// Raised for keys: each handler is a letter, upper case for those of a key, so the order shows who heard it and when.
TEST(Event, KeyedHandlersHearTheirKeysInTheirPlaceAmongTheOthers) {
  Event<> event;
  const auto owner = New<Listener>();
  std::string calls;
  const auto note = [&](char letter) { return [&calls, letter] { calls += letter; }; };
  Subscriptions kept;
  kept += event.SubscribeFor(7, owner, note('A'));
  kept += event.Subscribe(note('b'));
  kept += event.SubscribeFor(8, owner, note('C'));
  kept += event.SubscribeFor(7, owner, note('D'), 2);
  kept += event.SubscribeFor(9, owner, note('E'));
  kept += event.Subscribe(note('f'));

  const struct {
    std::vector<EventKey> Keys;
    std::string Heard;
  } cases[] = {
      {{}, "bf"},           {{7}, "DAbf"}, {{8, 7}, "DAbCf"},
      {{7, 7, 9}, "DAbEf"}, {{3}, "bf"},   {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "DAbCEf"},
  };
  for (const auto& [keys, heard] : cases) {
    calls.clear();
    event.InvokeFor(keys);
    EXPECT_EQ(calls, heard) << keys.size() << " keys";
  }
}

TEST(Event, KeyedHandlersKeepTheSnapshotWhenHandlersComeAndGo) {
  Event<int> event;
  const auto owner = New<Listener>();
  std::string calls;
  Subscription later;
  Subscription added;
  Subscription first = event.SubscribeFor(5, owner, [&] {
    calls += "a";
    later.Reset();
    added = event.SubscribeFor(5, owner, [&] { calls += "n"; });
  });
  later = event.SubscribeFor(5, owner, [&] { calls += "b"; });
  const std::vector<EventKey> five{5};
  event.InvokeFor(five, 0);
  event.InvokeFor(five, 0);
  EXPECT_EQ(calls, "aban");

  // The key's last handler gone, the key takes new ones as before.
  first.Reset();
  added.Reset();
  EXPECT_FALSE(event.HasSubscribers());
  calls.clear();
  const Subscription again = event.SubscribeFor(5, owner, [&](int depth) {
    calls += std::to_string(depth);
    if (depth == 0) event.InvokeFor(five, 1);
  });
  event.InvokeFor(five, 0);
  EXPECT_EQ(calls, "01");
}

TEST(Event, KeyedHandlerOfAGoneOwnerIsDropped) {
  Event<> event;
  auto owner = New<Listener>();
  int calls = 0;
  event.SubscribeFor(4, owner, [&] { ++calls; }).Detach();
  const std::vector<EventKey> four{4};
  event.InvokeFor(four);
  owner = nullptr;
  event.InvokeFor(four);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(event.HasSubscribers());
}

// A handle may outlive its event: the handler and what it holds go with the event, and the handle is still safe to
// drop or give up. What a dying handler holds may end another handle of the same event.
TEST(Event, HandlesOutliveTheirEvent) {
  auto event = std::make_unique<Event<>>();
  const auto held = std::make_shared<int>(0);
  Subscription other = event->Subscribe([held] {});
  struct EndsOther {
    Subscription* Other;
    ~EndsOther() {
      if (Other) Other->Reset();
    }
  };
  auto endsOther = std::make_shared<EndsOther>(&other);
  Subscription first = event->Subscribe([endsOther] {});
  Subscription detached = event->Subscribe([held] {});
  endsOther = nullptr;
  event.reset();
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_FALSE(other);
  first.Reset();
  detached.Detach();

  // Dropped in the middle of a delivery, the event's handlers finish it and go with its end.
  event = std::make_unique<Event<>>();
  std::string calls;
  Subscription last;
  const Subscription ender = event->Subscribe([&] {
    calls += "a";
    event.reset();
  });
  last = event->Subscribe([&calls, held] { calls += "b"; });
  event->Invoke();
  EXPECT_EQ(calls, "ab");
  EXPECT_EQ(held.use_count(), 1);
}

TEST(Subscriptions, EndInTheOrderTheyCameAndTakeNewOnesWhileEnding) {
  Event<> event;
  std::string ended;
  Subscriptions group;
  EXPECT_TRUE(group.IsEmpty());
  group += Subscription();
  EXPECT_FALSE(group.IsEmpty());
  group += Subscription::OnEnd([&] { ended += "1"; });
  group += event.Subscribe([] {});
  group += Subscription::OnEnd([&] {
    ended += "2";
    group += Subscription::OnEnd([&] { ended += "n"; });
  });
  group += Subscription::OnEnd([&] { ended += "3"; });
  EXPECT_TRUE(event.HasSubscribers());

  Subscriptions moved = std::move(group);
  EXPECT_TRUE(group.IsEmpty());
  moved.Clear();
  EXPECT_EQ(ended, "123");
  EXPECT_FALSE(event.HasSubscribers());
  EXPECT_TRUE(moved.IsEmpty());
  EXPECT_FALSE(group.IsEmpty());
  group.Clear();
  EXPECT_EQ(ended, "123n");

  Subscription::OnEnd([&] { ended += "x"; }).Detach();
  Subscription::OnEnd(std::function<void()>()).Reset();
  EXPECT_EQ(ended, "123n");
}

}  // namespace
}  // namespace Tidewell
