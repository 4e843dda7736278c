#include <gtest/gtest.h>

#include <algorithm>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

constexpr int64_t Start = 1'800'000'000;
constexpr int64_t End = Start + 3 * 86'400;

class CompetitionServerTest : public testing::Test {
protected:
  ServerReply Ask(const std::string& call, const std::string& form) {
    return Server->Handle({"POST", "/location_competition/" + call, form});
  }

  Json AskJson(const std::string& call, const std::string& form) {
    const ServerReply reply = Ask(call, form);
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    return Json::Parse(reply.Body);
  }

  static std::string Of(const std::string& member, const std::string& more = {}) {
    return "locationUID=race&locationEndTime=" + std::to_string(End) + "&competitionUserID=" + member +
           "&name=" + member + "&level=7" + more;
  }

  // The member's row in the top, and its place from 1.
  std::pair<Json, int> Row(const std::string& member) {
    const Json top = AskJson("get-top", Of(member));
    for (size_t i = 0; i < top.Size(); ++i)
      if (top.Items()[i]["_id"].String() == member) return {top.Items()[i], static_cast<int>(i) + 1};
    return {Json(), 0};
  }

  void Restart() {
    Server.reset();
    Server.emplace(LocalServer::Options{
        .DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = [this] { return Now; }});
  }

  TemporaryFolder Folder;
  DateTime Now = DateTime::FromUnixSeconds(Start);
  std::optional<LocalServer> Server{
      std::in_place, LocalServer::Options{
                         .DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = [this] { return Now; }}};
};

TEST_F(CompetitionServerTest, APlayerIsSeatedAmongBotsAndClimbsWithTheScore) {
  const Json room = AskJson("get", Of("ann"));
  EXPECT_GT(room["_id"].As<int64_t>(), 0);
  const auto& players = room["players"].Items();
  ASSERT_EQ(players.size(), 30u);
  EXPECT_EQ(std::ranges::count_if(players, [](const Json& p) { return !p["isBot"].As<bool>(); }), 1);

  // A second player shares the room, in a bot's seat; a smaller limit makes no difference to a room that stands.
  EXPECT_EQ(AskJson("get", Of("bob", "&playersLimit=5"))["_id"], room["_id"]);
  EXPECT_EQ(AskJson("get", Of("bob"))["players"].Size(), 30u);

  Now += std::chrono::hours(5);
  const auto [before, lowPlace] = Row("ann");
  EXPECT_EQ(before["score"].As<int>(), 0);
  EXPECT_EQ(lowPlace, 30);  // Every bot has moved by now, and the tie with bob goes by seat.

  ASSERT_EQ(Ask("update_score", Of("ann", "&score=900&changeCounter=900")).Status, 200);
  const auto [after, highPlace] = Row("ann");
  EXPECT_EQ(after["score"].As<int>(), 900);
  EXPECT_EQ(after["level"].As<int>(), 7);
  EXPECT_EQ(highPlace, 1);
  // "get" tells the score as stored, and never writes one.
  const Json again = AskJson("get", Of("ann", "&score=5&roomID=" + room["_id"].ToText()));
  for (const Json& player : again["players"].Items())
    if (player["_id"].String() == "ann") EXPECT_EQ(player["score"].As<int>(), 900);

  // The rows come sorted, each with all of its members.
  const Json top = AskJson("get-top", Of("ann"));
  for (size_t i = 1; i < top.Size(); ++i)
    EXPECT_GE(top.Items()[i - 1]["score"].As<int>(), top.Items()[i]["score"].As<int>());
  for (const char* member : {"_id", "country", "isBot", "level", "name", "reteach", "score"})
    EXPECT_TRUE(top.Items()[0].Contains(member)) << member;
}

TEST_F(CompetitionServerTest, BotsMoveWhileNobodyAsksAndStopAtTheRoomsEndWhichARestartKeeps) {
  AskJson("get", Of("ann"));
  const auto total = [&] {
    int64_t sum = 0;
    for (const Json& row : AskJson("get-top", Of("ann")).Items()) sum += row["score"].As<int64_t>();
    return sum;
  };
  EXPECT_EQ(total(), 0);
  Now += std::chrono::hours(2);
  const int64_t early = total();
  Now += std::chrono::hours(20);
  const int64_t later = total();
  EXPECT_GT(early, 0);
  EXPECT_GT(later, early);

  Now = DateTime::FromUnixSeconds(End);
  const int64_t atEnd = total();
  Restart();
  Now = DateTime::FromUnixSeconds(End) + std::chrono::hours(24 * 10);
  EXPECT_EQ(total(), atEnd);  // The room stays, and still reads after its end.
  const auto [row, place] = Row("ann");
  EXPECT_GT(place, 0);
}

TEST_F(CompetitionServerTest, AStaleRoomALateComerAndALeaverAreAnsweredAsSuch) {
  const int64_t room = AskJson("get", Of("ann"))["_id"].As<int64_t>();
  const ServerReply stale = Ask("get", Of("ann", "&roomID=" + std::to_string(room + 1)));
  EXPECT_EQ(stale.Status, 200);
  EXPECT_EQ(stale.Body, "player not in room");

  // Past the deadline for new rooms nobody is seated, but one who sits already is answered.
  const std::string late = "&createCompetitionDeadline=" + std::to_string(Start - 1);
  EXPECT_EQ(AskJson("get", Of("cid", late)), Json::Parse(R"({"_id": 0, "players": []})"));
  EXPECT_EQ(AskJson("get", Of("ann", late))["_id"].As<int64_t>(), room);

  // The board of a room can be read without naming a member; without a room it is empty.
  const std::string anonymous = "locationUID=race&locationEndTime=" + std::to_string(End);
  EXPECT_EQ(AskJson("get-top", anonymous + "&roomID=" + std::to_string(room)).Size(), 30u);
  EXPECT_EQ(AskJson("get-top", anonymous), Json::Array());

  ASSERT_EQ(Ask("remove_player", Of("ann", "&roomID=" + std::to_string(room))).Status, 200);
  EXPECT_EQ(Row("ann").second, 0);
  EXPECT_EQ(AskJson("get-top", Of("ann")), Json::Array());
}

// A score for a room that no longer holds the player is refused with the reason, which the game tells from a failure
// of the network; "get" for the same room answers "player not in room", and the player is seated anew without it.
TEST_F(CompetitionServerTest, AScoreForARoomThatNoLongerHoldsThePlayerIsRefusedSayingWhy) {
  const std::string room = AskJson("get", Of("ann"))["_id"].ToText();
  AskJson("get", Of("bob"));
  ASSERT_EQ(Ask("remove_player", Of("bob", "&roomID=" + room)).Status, 200);
  const std::string nextRun = "locationUID=race&locationEndTime=" + std::to_string(End + 7 * 86'400) +
                              "&competitionUserID=ann&name=ann&level=7&roomID=" + room;
  const struct {
    std::string Form, Reason;
  } cases[] = {
      {Of("ann", "&roomID=999"), "player not in room: there is no room 999"},
      {Of("bob", "&roomID=" + room), "player not in room: room " + room + " has no seat for the player"},
      {nextRun, "player not in room: room " + room + " is of another run"},
      {Of("cid"), "player not in room: the player has no room in this run"},
  };
  for (const auto& [form, reason] : cases) {
    const ServerReply refused = Ask("update_score", form + "&score=12&changeCounter=12");
    EXPECT_EQ(refused.Status, 400) << form;
    EXPECT_EQ(Json::Parse(refused.Body)["error"].String(), reason) << form;
    if (form.contains("roomID")) EXPECT_EQ(Ask("get", form).Body, "player not in room") << form;
  }
  EXPECT_EQ(Row("ann").first["score"].As<int>(), 0);  // Nothing was written into the room of the last run.
  EXPECT_EQ(AskJson("get", Of("bob"))["_id"].ToText(), room);
  EXPECT_EQ(Ask("update_score", Of("bob", "&score=12&changeCounter=12&roomID=" + room)).Status, 200);
}

// A board that lists one name twice reads as a fault: the bots of a room, also one that takes a leaver's seat, each
// have a name of their own.
TEST_F(CompetitionServerTest, TheBotsOfARoomHaveNamesOfTheirOwn) {
  const std::string anonymous = "locationUID=race&locationEndTime=" + std::to_string(End);
  const auto names = [&](int64_t room) {
    std::vector<std::string> seen;
    for (const Json& row : AskJson("get-top", anonymous + "&roomID=" + std::to_string(room)).Items())
      if (row["isBot"].As<bool>()) seen.push_back(row["name"].String());
    return seen;
  };
  const auto distinct = [](std::vector<std::string> seen) {
    std::ranges::sort(seen);
    return std::ranges::adjacent_find(seen) == seen.end();
  };
  const int64_t room = AskJson("get", Of("ann"))["_id"].As<int64_t>();
  ASSERT_EQ(names(room).size(), 29u);
  EXPECT_TRUE(distinct(names(room)));

  ASSERT_EQ(Ask("remove_player", Of("ann", "&roomID=" + std::to_string(room))).Status, 200);
  ASSERT_EQ(names(room).size(), 30u);
  EXPECT_TRUE(distinct(names(room)));
}

TEST_F(CompetitionServerTest, BadParametersAreRefusedAndChangeNothing) {
  AskJson("get", Of("ann"));
  ASSERT_EQ(Ask("update_score", Of("ann", "&score=40")).Status, 200);
  const std::string longText(65, 'x');
  for (const std::string& form :
       {std::string("locationEndTime=1&competitionUserID=ann&score=1"),  // No location.
        Of("ann", "&score=-1"), Of("ann", "&score=1.5"), Of("ann", "&score=99999999999"), Of("ann", "&score=ten"),
        Of("ann", "&score=7&playersLimit=0"), Of("ann", "&score=7&playersLimit=101"),
        Of("ann", "&score=7&name=" + longText), Of(longText, "&score=7"),
        Of("ann", "&score=7&roomID=1%3B%20DROP%20TABLE%20competition_members")}) {
    const ServerReply reply = Ask("update_score", form);
    EXPECT_EQ(reply.Status, 400) << form;
    EXPECT_EQ(Json::Parse(reply.Body)["status"].String(), "error");
  }
  EXPECT_EQ(Ask("get", Of(longText)).Status, 400);
  EXPECT_EQ(Ask("shutdown", Of("ann")).Status, 400);
  EXPECT_EQ(Ask("update_score", Of("zed", "&score=7")).Status, 400);  // Not seated.
  EXPECT_EQ(Row("ann").first["score"].As<int>(), 40);
  EXPECT_EQ(AskJson("get", Of("ann"))["players"].Size(), 30u);
}

}  // namespace
}  // namespace Tidewell
