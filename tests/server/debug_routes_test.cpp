/*
 * Runs testers' calls against a whole local server and checks both the reply and the state left
 * behind. The fixture founds a tester's clan crewed by bots and a clan of two players, and puts
 * them in separate races. Regatta calls go out as signed forms and competition calls as plain
 * ones, all on a clock that the tests move by hand. The two longer tests first send a table of
 * refused calls and compare the state as text after each, then make the accepted calls, and at
 * last let a player in and see the tester refused. The third test repeats calls under one id.
 */
#include <gtest/gtest.h>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "base/text/text.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "tests/server/clan_calls.h"
#include "tests/server/signed_forms.h"

namespace Tidewell {
namespace {

// The testers' requests to the regatta and competition servers: served for a listed tester alone, and then only on
// the tester's own clan, race and room among bots.

constexpr int64_t Monday = 1'799'971'200;
constexpr int64_t RaceEnd = Monday + 5 * 86'400;
// The clock starts two hours after the common start and moves on by three hours at most, so race
// and room are both still running in every test.
constexpr int64_t RoomEnd = Monday + 3 * 86'400;

// Each test gets a fixture of its own, so ids, races and rooms do not carry over from one test to
// the next.
class DebugRoutesTest : public testing::Test {
protected:
  void SetUp() override {
    // The clans come first because a race is asked for by clan id. The bots join through the store
    // rather than by a request, which makes a crew of three: tess and two bots.
    OwnClan = FoundClan(*Server, Now, "tess", "Tess Crew");
    for (const char* bot : {"an:clanbot-test-1", "an:clanbot-test-2"})
      Server->Clans().Join(OwnClan, {.Player = bot, .Level = 15});
    OtherClan = FoundClan(*Server, Now, "ann", "Sea Larks");
    // With bob aboard, ann's clan holds a second player, and bob can serve as a member who is on
    // no list of testers.
    Ask("/neighborhood/join", "bob", {{"neighborhoodID", std::to_string(OtherClan)}, {"level", "15"}});
    EXPECT_EQ(Ask("/regatta/get", "tess", Race(OwnClan, {{"tasks", RegattaTasks(12)}})).Status, 200);
    // In a league of its own, or it would take a bot's seat in the tester's race.
    EXPECT_EQ(Ask("/regatta/get", "ann", Race(OtherClan, {{"tasks", RegattaTasks(12)}, {"league", "3"}})).Status, 200);
  }

  // The form is signed at `Now`, the same time the server's clock gives, so the two agree also
  // after a test has moved the clock.
  ServerReply Ask(const std::string& path, const std::string& player, const FormFields& fields = {}) {
    return Server->Handle({"POST", path, ShortSignedForm(player, Now, fields)});
  }

  static FormFields Race(int64_t clan, FormFields more = {}) {
    FormFields fields{{"neighborhoodID", std::to_string(clan)},
                      {"regattaStart", std::to_string(Monday)},
                      {"regattaEnd", std::to_string(RaceEnd)},
                      {"season", "summer_breeze"},
                      {"seasonWeek", "0"}};
    // The extra fields go last and may repeat a name: the cases with another `regattaStart` or
    // `seasonWeek` count on the later value being the one that is read.
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
  }

  // `tasks` is pasted in as it stands, so it must be JSON text already. RecreateBoat(2) gives
  // "league":2 and the three tasks of RegattaTasks(3), numbered 5 to 7.
  static std::string RecreateBoat(int league, std::string tasks = RegattaTasks(3)) {
    return Format(R"({{"prevBuoysReached":0,"realSpent":0,"level":15,"name":"Tess Crew","league":{},"logo":5,)"
                  R"("players":"tess","tasks":{}}})",
                  league, tasks);
  }

  // The score is text and not a number, so that a case can also send "-1" or "2147483648", one
  // more than a signed 32-bit integer holds.
  static std::string AddedBoat(const std::string& score = "10") {
    return R"({"prevBuoysReached": 0, "level": 10, "realSpent": 10, "score_done": )" + score + "}";
  }

  // The competition server's calls are plain forms.
  ServerReply Compete(const std::string& call, FormFields fields) {
    return Server->Handle({"POST", "/location_competition/" + call, FormOf(fields)});
  }

  // The asking player is not among the common fields: callers add it as "id", while
  // "competitionUserID" names the member that a call is about.
  static FormFields Room(const std::string& location, FormFields more) {
    FormFields fields{{"locationUID", location}, {"locationEndTime", std::to_string(RoomEnd)}, {"level", "7"}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
  }

  // Bots are among the rows, and their scores grow with time, so two readings can be compared as
  // text only while `Now` stands still.
  Json Members(int64_t room, const std::string& player) {
    const ServerReply reply = Compete("get", Room("underwater_1", {{"id", player}, {"roomID", std::to_string(room)}}));
    return Json::Parse(reply.Body)["players"];
  }

  // Both races in one text, so that a call which touches the wrong clan's race is noticed as well.
  std::string RacesText() {
    return Server->RegattaRaceOf(OwnClan).ToText() + Server->RegattaRaceOf(OtherClan).ToText();
  }

  // The order of these three matters: the server takes the folder's path and a clock that reads
  // `Now`, so both must be built before it, and they outlive it when the fixture is destroyed.
  TemporaryFolder Folder;
  DateTime Now = DateTime::FromUnixSeconds(Monday + 2 * 3600);
  // The clock reads `Now` at each call, so adding to `Now` moves the server's time without a
  // restart. The list of testers has an empty entry on purpose: an empty name must not pass as a
  // listed one.
  std::optional<LocalServer> Server{std::in_place, LocalServer::Options{.DataFolder = Folder.Path(),
                                                                        .StaticFolder = Folder.Path(),
                                                                        .Clock = [this] { return Now; },
                                                                        .Testers = "tess,,carl"}};
  // Filled in by SetUp, since founding needs a running server; 0 is also what FoundClan gives for
  // a refusal.
  int64_t OwnClan = 0;
  int64_t OtherClan = 0;
};

TEST_F(DebugRoutesTest, RegattaDebugCallsServeATesterOnTheirOwnRaceAlone) {
  const std::string before = RacesText();
  // Kept apart from `before`, because the accepted calls further down change the tester's race
  // while this one must stay as it was.
  const std::string othersBefore = Server->RegattaRaceOf(OtherClan).ToText();
  Server->SetCheatEnabled("ann", true);  // A tester by the server's own switch, whose clan has a player in it.
  // An empty `Word` means that only the status is compared, as for the malformed boats that get a
  // 400.
  struct Case {
    const char* Name;
    std::string Path;
    std::string Player;
    FormFields Fields;
    int Status;
    std::string Word;
  };
  const std::string recreate = "/regatta/debug-recreate-regatta";
  const std::string add = "/regatta/debug-add-boat-regatta";
  // Each case departs from an accepted call in who asks, which race is named or what the boat
  // holds. The first comes from a listed tester but lacks the "tester" field, so being on the list
  // is not enough. The figures sit just past their limits: 51 tasks against 50, and a name of 65
  // characters against 64.
  const Case refused[] = {
      {"no tester", recreate, "tess", Race(OwnClan, {{"boat", RecreateBoat(2)}}), 403, "not a tester"},
      {"an unlisted player", recreate, "bob", Race(OtherClan, {{"boat", RecreateBoat(2)}, {"tester", "bob"}}), 403,
       "not a tester"},
      {"an empty entry of the list", add, "", Race(OwnClan, {{"boat", AddedBoat()}, {"tester", ""}}), 403,
       "not a tester"},
      {"a tester at another player's race", recreate, "tess",
       Race(OtherClan, {{"boat", RecreateBoat(2)}, {"tester", "tess"}}), 403, "not_allowed"},
      {"a tester not in the clan", add, "carl", Race(OwnClan, {{"boat", AddedBoat()}, {"tester", "carl"}}), 403,
       "not_allowed"},
      {"a tester in a clan of players", add, "ann", Race(OtherClan, {{"boat", AddedBoat()}, {"tester", "ann"}}), 403,
       "not_allowed"},
      {"a race that is not the current one", recreate, "tess",
       Race(OwnClan,
            {{"regattaStart", std::to_string(Monday - 7 * 86'400)}, {"boat", RecreateBoat(2)}, {"tester", "tess"}}),
       403, "not_allowed"},
      {"another season's week", add, "tess",
       Race(OwnClan, {{"seasonWeek", "1"}, {"boat", AddedBoat()}, {"tester", "tess"}}), 403, "not_allowed"},
      {"a boat that is no object", recreate, "tess", Race(OwnClan, {{"boat", "[1]"}, {"tester", "tess"}}), 400, ""},
      {"a league outside the configs", recreate, "tess", Race(OwnClan, {{"boat", RecreateBoat(6)}, {"tester", "tess"}}),
       400, ""},
      {"over 50 tasks", recreate, "tess",
       Race(OwnClan, {{"boat", RecreateBoat(2, RegattaTasks(51))}, {"tester", "tess"}}), 400, ""},
      {"a negative figure", add, "tess", Race(OwnClan, {{"boat", AddedBoat("-1")}, {"tester", "tess"}}), 400, ""},
      {"a figure past 32 bits", add, "tess", Race(OwnClan, {{"boat", AddedBoat("2147483648")}, {"tester", "tess"}}),
       400, ""},
      {"a name over 64 characters", recreate, "tess",
       Race(OwnClan, {{"boat", ReplaceAll(RecreateBoat(2), "Tess Crew", std::string(65, 'x'))}, {"tester", "tess"}}),
       400, ""},
  };
  for (const Case& c : refused) {
    const ServerReply reply = Ask(c.Path, c.Player, c.Fields);
    EXPECT_EQ(reply.Status, c.Status) << c.Name << ": " << reply.Body;
    if (!c.Word.empty()) EXPECT_EQ(RefusalWord(reply), c.Word) << c.Name;
    // Compared after every case and not once at the end, so that a change is reported under the
    // name of the case that made it.
    EXPECT_EQ(RacesText(), before) << c.Name << " changed a race";
  }

  // Made anew a league up with three free tasks, whatever the players say: the crew is the clan's.
  ASSERT_EQ(Ask(recreate, "tess", Race(OwnClan, {{"boat", RecreateBoat(2)}, {"tester", "tess"}})).Status, 200);
  Json race = Server->RegattaRaceOf(OwnClan);
  EXPECT_EQ(race["league"].As<int>(), 2);
  EXPECT_EQ(race["regattaStart"].As<int64_t>(), Monday);
  ASSERT_GE(race["boats"].Size(), 2u);
  // `own` refers into `race` and holds only until `race` is read again below.
  const Json& own = race["boats"].Items().front();
  EXPECT_EQ(own["tasks"].Size(), 3u);
  // The boat sent names tess alone, yet three are aboard: tess and the two bots that joined in
  // SetUp.
  EXPECT_EQ(own["players"].Size(), 3u);
  for (const Json& boat : race["boats"].Items())
    if (boat["neighborhood"].As<int64_t>() != OwnClan) EXPECT_TRUE(boat.Get<bool>("bot"));

  EXPECT_EQ(Server->RegattaRaceOf(OtherClan).ToText(), othersBefore);

  // A rival with a score already sailed.
  const size_t boats = race["boats"].Size();
  ASSERT_EQ(Ask(add, "tess", Race(OwnClan, {{"boat", AddedBoat("40")}, {"tester", "tess"}})).Status, 200);
  race = Server->RegattaRaceOf(OwnClan);
  ASSERT_EQ(race["boats"].Size(), boats + 1);
  const Json& added = race["boats"].Items().back();
  EXPECT_EQ(added["level"].As<int>(), 10);
  // The boat was sent with a score of 40 but no tasks, so the server has to give it finished tasks
  // whose scores add up to exactly 40.
  int sailed = 0;
  for (const Json& task : added["tasks"].Items())
    if (task.Get<bool>("done")) sailed += task.Get<int>("score");
  EXPECT_EQ(sailed, 40);
  // The player's own reading of the race shows it.
  const Json read = Json::Parse(Ask("/regatta/get", "tess", Race(OwnClan)).Body);
  EXPECT_EQ(read["boats"].Size(), boats + 1);

  // Once a players' clan takes a bot's seat in the race, it is no longer the tester's to change.
  const int64_t third = FoundClan(*Server, Now, "dan", "Gulls");
  // League 2 is the one the race was made anew in; in another league this clan would not be placed
  // beside the tester's.
  ASSERT_EQ(Ask("/regatta/get", "dan", Race(third, {{"tasks", RegattaTasks(12)}, {"league", "2"}})).Status, 200);
  // Without this the refusal below would prove nothing, as the newcomer might be sailing in some
  // other race.
  ASSERT_EQ(Server->RegattaRaceOf(third)["_id"], Server->RegattaRaceOf(OwnClan)["_id"]);
  const ServerReply late = Ask(add, "tess", Race(OwnClan, {{"boat", AddedBoat()}, {"tester", "tess"}}));
  EXPECT_EQ(late.Status, 403);
  EXPECT_EQ(RefusalWord(late), "not_allowed");
}

TEST_F(DebugRoutesTest, CompetitionBotCallsServeATesterInTheirOwnRoomOfBots) {
  // A "get" without a room id seats the player and tells the room's id, so calling this is what
  // opens the rooms.
  const auto roomOf = [this](const std::string& location, const std::string& player) {
    return Json::Parse(Compete("get", Room(location, {{"id", player}})).Body)["_id"].As<int64_t>();
  };
  // Two locations keep the players apart; in one location ann would take a bot's seat in tess's
  // room.
  const int64_t own = roomOf("underwater_1", "tess");
  const int64_t others = roomOf("underwater_2", "ann");
  ASSERT_NE(own, others);
  const auto bots = [this](int64_t room, const std::string& player) {
    std::vector<Json> found;
    for (const Json& member : Members(room, player).Items())
      if (member.Get<bool>("isBot")) found.push_back(member);
    return found;
  };
  const std::string ownRoom = std::to_string(own);
  // Any bot will do: it is the target of a refused removal first and of the accepted one later.
  const std::string someBot = bots(own, "tess").front()["_id"].String();
  const std::string before = Members(own, "tess").ToText() + Members(others, "ann").ToText();

  struct Case {
    const char* Name;
    std::string Call;
    FormFields Fields;
    int Status;
    std::string Word;
  };
  // "competitionUserID" is here the bot to be seated, not the player who asks; "forceAddBot" marks
  // the request as a tester's, so without a "tester" field it is refused.
  const FormFields add = {
      {"competitionUserID", "77"}, {"name", "bot_77"}, {"score", "0"}, {"playersLimit", "30"}, {"forceAddBot", "true"}};
  const auto in = [&](const std::string& room, const std::string& player, FormFields more) {
    FormFields fields = Room("underwater_1", {{"id", player}, {"roomID", room}});
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
  };
  // Takes the fields by value, so one set can be sent both with and without the tester.
  const auto with = [](FormFields fields, const std::string& tester) {
    fields.emplace_back("tester", tester);
    return fields;
  };
  // Removal is tried from three sides: an unlisted player on a bot, a tester on a player in
  // another room, and a stranger who sends no "tester" at all. The last is refused because "id"
  // and "competitionUserID" differ; a player's own leave, further down, needs no tester.
  const Case refused[] = {
      {"a bot asked for without a tester", "get", in(ownRoom, "tess", add), 403, "not a tester"},
      {"an unlisted player's score", "add-bots-score", with(in(std::to_string(others), "ann", {{"score", "5"}}), "ann"),
       403, "not a tester"},
      {"an unlisted player's clear", "clear-bots-score", with(in(ownRoom, "ann", {}), "ann"), 403, "not a tester"},
      {"an unlisted player removes a bot", "remove_player",
       with(in(ownRoom, "ann", {{"competitionUserID", someBot}}), "ann"), 403, "not a tester"},
      {"a tester at another player's room", "add-bots-score",
       with(in(std::to_string(others), "tess", {{"score", "5"}}), "tess"), 403, "not_allowed"},
      {"a tester removes another player", "remove_player",
       with(in(std::to_string(others), "tess", {{"competitionUserID", "ann"}}), "tess"), 403, "not_allowed"},
      {"a stranger removes a player", "remove_player",
       in(std::to_string(others), "bob", {{"competitionUserID", "ann"}}), 403, "not a tester"},
      {"a limit past 100", "get",
       with(in(ownRoom, "tess", {{"competitionUserID", "77"}, {"playersLimit", "101"}, {"forceAddBot", "true"}}),
            "tess"),
       400, ""},
      {"a negative score", "add-bots-score", with(in(ownRoom, "tess", {{"score", "-1"}}), "tess"), 400, ""},
      {"a name over 64 characters", "get",
       with(in(ownRoom, "tess",
               {{"competitionUserID", "78"},
                {"name", std::string(65, 'n')},
                {"playersLimit", "30"},
                {"forceAddBot", "true"}}),
            "tess"),
       400, ""},
  };
  for (const Case& c : refused) {
    const ServerReply reply = Compete(c.Call, c.Fields);
    EXPECT_EQ(reply.Status, c.Status) << c.Name << ": " << reply.Body;
    if (!c.Word.empty()) EXPECT_EQ(RefusalWord(reply), c.Word) << c.Name;
    EXPECT_EQ(Members(own, "tess").ToText() + Members(others, "ann").ToText(), before) << c.Name << " changed a room";
  }

  // A tester's own room: a bot out, then bots in up to the limit, scored and cleared.
  const size_t seated = Members(own, "tess").Size();
  ASSERT_EQ(Compete("remove_player", with(in(ownRoom, "tess", {{"competitionUserID", someBot}}), "tess")).Status, 200);
  // The seat of a bot removed this way stays empty, which leaves room for the next call to fill.
  EXPECT_EQ(Members(own, "tess").Size(), seated - 1);
  ASSERT_EQ(Compete("get", with(in(ownRoom, "tess", add), "tess")).Status, 200);
  const FormFields another = {
      {"competitionUserID", "79"}, {"name", "bot_79"}, {"playersLimit", "30"}, {"forceAddBot", "true"}};
  // Answered with 200 although nobody is seated: the room went from 30 to 29, back to 30 with bot
  // 77, and bot 79 finds it full.
  ASSERT_EQ(Compete("get", with(in(ownRoom, "tess", another), "tess")).Status, 200);
  EXPECT_EQ(Members(own, "tess").Size(), seated);  // The limit of 30 holds.
  // Three hours let the bots score by themselves, so the next check asks for at least 1000, and
  // the clearing has to remove their own points along with the added ones.
  Now += std::chrono::hours(3);
  ASSERT_EQ(Compete("add-bots-score", with(in(ownRoom, "tess", {{"score", "1000"}}), "tess")).Status, 200);
  for (const Json& bot : bots(own, "tess")) EXPECT_GE(bot["score"].As<int>(), 1000) << bot.ToText();
  ASSERT_EQ(Compete("clear-bots-score", with(in(ownRoom, "tess", {}), "tess")).Status, 200);
  for (const Json& bot : bots(own, "tess")) EXPECT_EQ(bot["score"].As<int>(), 0) << bot.ToText();
  // The player's own leave is served as before, without the tester.
  EXPECT_EQ(Compete("remove_player", in(std::to_string(others), "ann", {})).Status, 200);

  // Once a player shares the room, none of it is the tester's to change.
  const int64_t shared = roomOf("underwater_1", "bob");
  // The player must have landed in the tester's room for the refusal below to mean anything; the
  // same kind of call was accepted before.
  ASSERT_EQ(shared, own);
  EXPECT_EQ(RefusalWord(Compete("add-bots-score", with(in(ownRoom, "tess", {{"score", "5"}}), "tess"))), "not_allowed");
}

// A tool's call whose answer was lost is sent again with the same id: the server makes the race anew, or adds the
// rival, once, and answers the repeat as done; the next tap, with an id of its own, is done again.
TEST_F(DebugRoutesTest, ARegattaDebugCallSentAgainIsDoneOnce) {
  const std::string recreate = "/regatta/debug-recreate-regatta";
  const std::string add = "/regatta/debug-add-boat-regatta";
  // Only the id makes a call a repeat here: path, boat and player can be the same for two separate
  // taps.
  const auto call = [&](const std::string& path, const std::string& boat, const std::string& id) {
    return Ask(path, "tess", Race(OwnClan, {{"boat", boat}, {"tester", "tess"}, {"uniqueID", id}}));
  };
  ASSERT_EQ(call(recreate, RecreateBoat(2), "tap-1").Status, 200);
  // A changed race id is taken as the sign that the race was made anew.
  const Json made = Server->RegattaRaceOf(OwnClan)["_id"];
  for (int again = 0; again < 4; ++again) {
    const ServerReply repeat = call(recreate, RecreateBoat(2), "tap-1");
    EXPECT_EQ(repeat.Status, 200);
    // The repeat must read as a plain success, so that a tool which lost the first answer can stop
    // sending.
    EXPECT_EQ(repeat.Body, R"({"status":"ok"})");
  }
  EXPECT_EQ(Server->RegattaRaceOf(OwnClan)["_id"], made) << "the race was made anew by a repeat";

  // Counted after the race was made anew, since that replaces the boats; two calls under one id
  // may then add one boat, not two.
  const size_t boats = Server->RegattaRaceOf(OwnClan)["boats"].Size();
  ASSERT_EQ(call(add, AddedBoat(), "tap-2").Status, 200);
  ASSERT_EQ(call(add, AddedBoat(), "tap-2").Status, 200);
  EXPECT_EQ(Server->RegattaRaceOf(OwnClan)["boats"].Size(), boats + 1);

  // A refused call is not kept: sent again once it is sound, it is done.
  EXPECT_EQ(call(recreate, RecreateBoat(9), "tap-3").Status, 400);
  // The id is the one just refused with league 9. League 3 differs from the 2 set before, so the
  // next check shows that the call was carried out and not merely answered as a repeat.
  ASSERT_EQ(call(recreate, RecreateBoat(3), "tap-3").Status, 200);
  EXPECT_EQ(Server->RegattaRaceOf(OwnClan)["league"].As<int>(), 3);
  // The boat is a sound one, so the id of 201 characters is what gets this call refused.
  EXPECT_EQ(call(recreate, RecreateBoat(2), std::string(201, 'x')).Status, 400);
}

}  // namespace
}  // namespace Tidewell
