/*
 * Sends event batches to a LocalServer over a temporary folder and checks the reply's status
 * against the records that Analytics() then returns. A body mostly takes one path: Post compresses
 * it, Server.Handle routes it by path, and Records reads back one source, which is the intake
 * unless a test names another. The clock stands still at one moment, so arrival times can be
 * compared exactly.
 */
#include "server/services/analytics_server.h"

#include <gtest/gtest.h>

#include "base/bytes/files.h"
#include "base/bytes/gzip.h"
#include "base/text/format.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

class AnalyticsServerTest : public testing::Test {
protected:
  static DateTime Now() { return DateTime::FromUnixSeconds(1'800'000'000); }

  // The flag drives both the compression and what the request claims, so the two agree whatever is
  // passed; a body that claims gzip without being it has to go to Server.Handle directly.
  ServerReply Post(std::string body, bool isGzipped = true, const std::string& path = "/analytics/add-events") {
    return Server.Handle({"POST", path, isGzipped ? Gzip(body) : body, isGzipped});
  }

  std::vector<AnalyticsRecord> Records(const std::string& source = AnalyticsServer::Intake) {
    return Server.Analytics().Records(source);
  }

  // Declared before Server, whose initializer reads its path; members are destroyed in reverse, so
  // the server is gone before the folder is.
  TemporaryFolder Folder;
  LocalServer Server{{.DataFolder = Folder.Path(), .StaticFolder = Folder.Path() + "/pack", .Clock = &Now}};
};

TEST_F(AnalyticsServerTest, KeepsEachEventOfABatchInOrderWithItsBatchAcrossRestarts) {
  const ServerReply reply = Post(R"(env=dev&id=an%3A7&game=tidewell&sn=an&events=[{"type":"a"},{"type":"b","n":1}])");
  EXPECT_EQ(reply.Status, 200);
  EXPECT_EQ(reply.Body, "ok");

  // The first server is still alive here, so what the second one reads must already have been on
  // disk when the reply came.
  LocalServer again({.DataFolder = Folder.Path(), .StaticFolder = Folder.Path() + "/pack", .Clock = &Now});
  const auto records = again.Analytics().Records(AnalyticsServer::Intake);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Event, Json::Parse(R"({"type":"a"})"));
  EXPECT_EQ(records[1].Event, Json::Parse(R"({"type":"b","n":1})"));
  for (const AnalyticsRecord& record : records) {
    EXPECT_EQ(record.BatchId, "an:7");
    EXPECT_EQ(record.Env, "dev");
    EXPECT_EQ(record.Game, "tidewell");
    EXPECT_EQ(record.Sn, "an");
    EXPECT_EQ(record.Arrived, Now().UnixSeconds());
  }
}

TEST_F(AnalyticsServerTest, RefusesWhatNoClientSendsAndKeepsNothingOfIt) {
  // The spaces alone fill the limit, so the form around them exceeds it. They compress to a small
  // fraction of that, so the 413 has to come from the unpacked size.
  std::string huge = "id=1&events=[" + std::string(ServerCall::MaxBodySize, ' ') + "]";
  const struct {
    std::string Body;
    bool IsGzipped;
    int Status;
  } cases[] = {
      {R"(id=1&events=[{"type":"a"}])", false, 400},  // Not compressed.
      {"", false, 400},
      {std::move(huge), true, 413},
      {R"({"events":[{"type":"a"}]})", true, 400},  // No form.
      {"id=1&env=dev", true, 400},                  // No events.
      {R"(id=1&events={"type":"a"})", true, 400},
      {R"(id=1&events=[{"type":"a"},3])", true, 400},
      {R"(id=1&events=[{"type":"a"})", true, 400},
  };
  for (const auto& [body, isGzipped, status] : cases) {
    EXPECT_EQ(Post(body, isGzipped).Status, status) << body.substr(0, 40);
  }
  // Gzip's own frame, broken.
  EXPECT_EQ(Server.Handle({"POST", "/analytics/add-events", "\x1f\x8b broken", true}).Status, 400);
  EXPECT_TRUE(Records().empty());

  // And it goes on serving.
  EXPECT_EQ(Post(R"(id=1&events=[{"type":"a"}])").Status, 200);
  EXPECT_EQ(Records().size(), 1u);
}

// A game that runs for days keeps reporting; the folder keeps only the newest events, whichever route brought them.
TEST_F(AnalyticsServerTest, KeepsOnlyTheNewestEvents) {
  std::string events;
  for (int n = 0; n < AnalyticsServer::KeptEvents; ++n) events += Format(R"({}{{"n":{}}})", n ? "," : "", n);
  ASSERT_EQ(Post("id=1&events=[" + events + "]").Status, 200);
  ASSERT_EQ(Records().size(), size_t{AnalyticsServer::KeptEvents});

  ASSERT_EQ(Post(R"(id=1&events=[{"n":-1},{"n":-2}])").Status, 200);
  ASSERT_EQ(Post(R"(device=d1&events=[{"name":"x"}])", true, "/sdk/mobile-analytics/events").Status, 200);
  // The limit spans the sources: KeptEvents + 2 + 1 events arrived, so the three oldest, n = 0, 1
  // and 2, are gone. The mobile event takes one place, which leaves KeptEvents - 1 for the intake,
  // from n = 3 to n = -2.
  const std::vector<AnalyticsRecord> kept = Records();
  ASSERT_EQ(kept.size(), size_t{AnalyticsServer::KeptEvents} - 1);
  EXPECT_EQ(kept.front().Event["n"], Json(3));
  EXPECT_EQ(kept.back().Event["n"], Json(-2));
  EXPECT_EQ(Records(AnalyticsServer::MobileAnalytics).size(), 1u);
}

TEST_F(AnalyticsServerTest, TheSdkStandInsHaveRoutesOfTheirOwnAndTheAttributionAnswersForTheDevice) {
  EXPECT_EQ(Post(R"(device=d1&events=[{"name":"x"}])", true, "/sdk/mobile-analytics/events").Status, 200);
  EXPECT_EQ(Post(R"(device=d1&events=[{"name":"y"}])", true, "/sdk/app-events/events").Status, 200);
  EXPECT_EQ(Post(R"(device=d1&events=[{"kind":"event"}])", false, "/sdk/attribution/events").Status, 400);

  Server.Analytics().AttributionAnswer.Set("campaign", "SPRING");
  const ServerReply session = Post("device=d1&app_token=t&environment=Sandbox", true, "/sdk/attribution/session");
  ASSERT_EQ(session.Status, 200);
  const Json answer = Json::Parse(session.Body);
  EXPECT_EQ(answer["attribution"]["campaign"].String(), "SPRING");
  EXPECT_EQ(answer["attribution"]["adid"], answer["adid"]);
  // A second session of the same device must get the adid of the first; it also adds the second
  // record counted below.
  EXPECT_EQ(Json::Parse(Post("device=d1", true, "/sdk/attribution/session").Body)["adid"], answer["adid"]);

  // This form has no id, so the device serves as the batch id.
  EXPECT_EQ(Records(AnalyticsServer::MobileAnalytics).at(0).BatchId, "d1");
  EXPECT_EQ(Records(AnalyticsServer::AppEvents).at(0).Event["name"].String(), "y");
  EXPECT_EQ(Records(AnalyticsServer::Attribution).size(), 2u);  // The two sessions.
  EXPECT_TRUE(Records().empty());
}

}  // namespace
}  // namespace Tidewell
