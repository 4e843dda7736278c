#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "server/local_server.h"
#include "tests/support/network_test.h"

namespace Tidewell {
namespace {

class TimeServiceTest : public NetworkTest {
protected:
  static double SecondsAheadOfServer() {
    const DateTime server = Engine::Current().Options().VirtualStart.value() + Time::RealTime();
    return TotalSeconds(Session::Service::Get<ITimeService>()->CurrentTime() - server);
  }

  // Plays frame by frame, and gives how far ahead of the server the clock was at most, how far behind at most, and
  // the largest step back that it took from one frame to the next.
  struct Drift {
    double Ahead = 0;
    double Behind = 0;
    double StepBack = 0;
  };
  Drift Watch(TimeSpan duration) {
    Drift drift;
    DateTime last = Session::Service::Get<ITimeService>()->CurrentTime();
    for (const TimeSpan end = Time::RealTime() + duration; Time::RealTime() < end;) {
      Step();
      const DateTime now = Session::Service::Get<ITimeService>()->CurrentTime();
      drift.Ahead = std::max(drift.Ahead, SecondsAheadOfServer());
      drift.Behind = std::max(drift.Behind, -SecondsAheadOfServer());
      drift.StepBack = std::max(drift.StepBack, TotalSeconds(last - now));
      last = now;
    }
    return drift;
  }

  // Runs until a request for the time has gone out and its reply is still to come.
  void RunUntilTheTimeIsAsked() {
    const size_t asked = RequestsTo("/time?r=").size();
    RunUntil([&] { return RequestsTo("/time?r=").size() > asked; });
  }
};

TEST_F(TimeServiceTest, ItFollowsTheServerWithTheDeviceClockADayWrong) {
  Time::ShiftDeviceClock(Days(1));
  Connect();
  EXPECT_EQ(Session::Service::Get<ITimeService>()->TimeFromStart(), 0s);
  EXPECT_NO_THROW(ReadState());
  RunFor(65s);
  EXPECT_NEAR(SecondsAheadOfServer(), 0, 1);
  EXPECT_EQ(RequestsTo("/time?r=").size(), 3u);

  Message::Other::TimeLapsChanged::Publish(3600, 3600);
  EXPECT_NEAR(SecondsAheadOfServer(), 3600, 1);
}

TEST_F(TimeServiceTest, WithoutAnInitialTimeTheStartWaitsForATrueReply) {
  BeginConnection();
  Server().Server().EnvironmentOverrides() = Json::Object({{"server_unix_time", nullptr}});
  for (const char* reply : {"", "12", "1:2:3", "soon:abcd", "17000:0000"})
    Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/time", .Body = reply});
  RunUntilLaunched();

  EXPECT_NEAR(SecondsAheadOfServer(), 0, 1);
  EXPECT_NEAR(TotalSeconds(Time::RealTime()), 20, 1);
  EXPECT_EQ(TakeErrors("Not found time variable: server_unix_time"), 1);
  EXPECT_EQ(TakeErrors("Time signatures do not match"), 1);
}

// Each attempt that a success ends reports it, from the last back to the first, with the failures before it.
TEST_F(TimeServiceTest, ASyncThatSucceedsOnARetryReportsEveryAttemptThatFailedBeforeIt) {
  BeginConnection();
  Server().Server().EnvironmentOverrides() = Json::Object({{"server_unix_time", nullptr}});
  for (const char* reply : {"", "12"})
    Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/time", .Body = reply});
  RunUntilLaunched();

  EXPECT_EQ(TakeErrors("Not found time variable: server_unix_time"), 1);
  EXPECT_TRUE(WasLogged("got sync time success on 2 reattempt"));
  EXPECT_TRUE(LoggedLineWith("got sync time success on 2 reattempt").contains("format: 12"));
  ASSERT_TRUE(WasLogged("got sync time success on 1 reattempt"));
  EXPECT_FALSE(LoggedLineWith("got sync time success on 1 reattempt").contains("format: 12"));
}

// A reply that was long under way tells the time only to within its round trip; the clock keeps to what it counted when
// that lies inside, and never goes back for it.
TEST_F(TimeServiceTest, ARoundTripThatTakesLongMovesTheClockNoFurtherThanTheReplyProves) {
  Connect();
  RunFor(40s);

  // The game goes to the background for hours while the time is asked, as a phone does.
  RunUntilTheTimeIsAsked();
  Engine::Current().Suspend(Hours(5));
  auto drift = Watch(2min);
  EXPECT_LE(drift.Ahead, 1) << "after a reply that waited five hours";
  EXPECT_LE(drift.Behind, 1) << "after a reply that waited five hours";
  EXPECT_LE(drift.StepBack, 0) << "after a reply that waited five hours";

  // A slow connection whose round trips change from one sync to the next.
  for (const TimeSpan delay : {10s, 25s, 0s, 3s, 0s})
    Server().Fail({.What = ServerFault::Kind::Delay, .Path = "/time", .Duration = delay});
  drift = Watch(4min);
  EXPECT_LE(drift.Ahead, 1) << "on a slow connection";
  EXPECT_LE(drift.Behind, 1) << "on a slow connection";
  EXPECT_LE(drift.StepBack, 0) << "on a slow connection";
  EXPECT_GE(RequestsTo("/time?r=").size(), 10u);
}

}  // namespace
}  // namespace Tidewell
