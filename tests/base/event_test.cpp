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

}  // namespace
}  // namespace Tidewell
