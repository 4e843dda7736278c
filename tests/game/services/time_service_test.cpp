#include "engine/loop/time.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/services/time/i_time_service.h"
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

}  // namespace
}  // namespace Tidewell
