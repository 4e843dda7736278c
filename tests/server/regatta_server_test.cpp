#include <gtest/gtest.h>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "base/text/text.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "server/state/state_store.h"
#include "tests/server/clan_calls.h"
#include "tests/server/signed_forms.h"

namespace Tidewell {
namespace {

constexpr int64_t Monday = 1'799'971'200;  // A regatta's start, 00:00 UTC.
constexpr int64_t RaceEnd = Monday + 5 * 86'400;

class RegattaServerTest : public testing::Test {
protected:
  void SetUp() override {
    Clan = FoundClan(*Server, Now, "an:leader", "Sea Larks");
    Ask("/neighborhood/join", "an:member", {{"neighborhoodID", std::to_string(Clan)}, {"level", "15"}});
  }

  ServerReply Ask(const std::string& path, const std::string& player, const FormFields& fields = {}) {
    return Server->Handle({"POST", path, ShortSignedForm(player, Now, fields)});
  }

  FormFields Race(FormFields more = {}) const {
    FormFields fields{{"neighborhoodID", std::to_string(Clan)},
                      {"regattaStart", std::to_string(Monday)},
                      {"regattaEnd", std::to_string(RaceEnd)},
                      {"season", "summer_breeze"},
                      {"seasonWeek", "0"},
                      {"canJoinRegattaAfterStart", "true"}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
  }

  Json Get(const std::string& player, FormFields more = {}) {
    const ServerReply reply = Ask("/regatta/get", player, Race(std::move(more)));
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    return Json::Parse(reply.Body);
  }

  Json OwnBoat(const Json& race) const {
    for (const Json& boat : race["boats"].Items())
      if (boat["neighborhood"].As<int64_t>() == Clan) return boat;
    return Json();
  }

  std::string Replacement() const {
    return Json::Object({{"number", 7},
                         {"tokens", 3},
                         {"score", 20},
                         {"dif", "easy"},
                         {"type", "feed_animal"},
                         {"duration", 600}})
        .ToText();
  }

  ServerReply Take(const std::string& player, int task) {
    return Ask("/regatta/take-task", player,
               Race({{"taskID", std::to_string(task)},
                     {"endTime", std::to_string(Now.UnixSeconds() + 7200)},
                     {"replacement", Replacement()}}));
  }

  TemporaryFolder Folder;
  DateTime Now = DateTime::FromUnixSeconds(Monday + 2 * 3600);
  std::optional<LocalServer> Server{
      std::in_place, LocalServer::Options{
                         .DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = [this] { return Now; }}};
  int64_t Clan = 0;
};

TEST_F(RegattaServerTest, AClanIsSeatedWithBotsAndItsMembersRaceWithoutDoubleCounting) {
  EXPECT_EQ(RefusalWord(Ask("/regatta/get", "an:leader", Race())), "no_regatta_yet_need_tasks");
  EXPECT_EQ(RefusalWord(Ask("/regatta/get", "an:leader", Race({{"canJoinRegattaAfterStart", "false"}}))),
            "immature_neighborhood");

  const Json race = Get("an:leader", {{"tasks", RegattaTasks(12)}});
  EXPECT_EQ(race["boats"].Size(), 8u);
  EXPECT_EQ(OwnBoat(race)["tasks"].Size(), 12u);
  EXPECT_EQ(Get("an:leader", {{"tasks", RegattaTasks(12)}})["_id"],
            race["_id"]);  // A repeated create answers the same race.

  EXPECT_EQ(Take("an:member", 0).Body, R"({"status":"ok"})");
  EXPECT_EQ(Take("an:member", 0).Body, R"({"status":"ok"})");  // The repeat appends nothing.
  EXPECT_EQ(RefusalWord(Take("an:leader", 0)), "already_assigned");
  EXPECT_EQ(RefusalWord(Take("an:member", 1)), "limit");
  Json boat = OwnBoat(Get("an:member"));
  ASSERT_EQ(boat["tasks"].Size(), 13u);
  EXPECT_EQ(boat["tasks"].Items()[0]["assignee"].String(), "an:member");

  const FormFields done = {{"taskID", "0"}};
  EXPECT_EQ(RefusalWord(Ask("/regatta/done-task", "an:leader", Race(done))), "task_canceled");
  EXPECT_EQ(Ask("/regatta/done-task", "an:member", Race(done)).Body, R"({"status":"ok"})");
  EXPECT_EQ(Ask("/regatta/done-task", "an:member", Race(done)).Body, R"({"status":"ok"})");
  boat = OwnBoat(Get("an:member"));
  EXPECT_TRUE(boat["tasks"].Items()[0].Get<bool>("done"));
  EXPECT_EQ(boat["tasks"].Size(), 13u);

  // A restart of the server keeps the race.
  Server.reset();
  Server.emplace(LocalServer::Options{
      .DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = [this] { return Now; }});
  EXPECT_TRUE(OwnBoat(Get("an:member"))["tasks"].Items()[0].Get<bool>("done"));
}

TEST_F(RegattaServerTest, AClanRacesBotClansOfItsLanguageThatSailFromTheStart) {
  const std::string data =
      Json::Object({{"name", "Seeadler"}, {"logo", 5}, {"language", "de"}, {"access", "open"}}).ToText();
  const ServerReply made = Ask("/neighborhood/create", "an:kapitaen", {{"sargs", "data"}, {"data", data}, {"ps", "0"}});
  Clan = ParseInteger(made.Body).value_or(0);
  ASSERT_GT(Clan, 0) << made.Body;
  Now = DateTime::FromUnixSeconds(Monday + 600);
  const Json race = Get("an:kapitaen", {{"tasks", RegattaTasks(12)}});
  ASSERT_EQ(race["boats"].Size(), 8u);
  for (const Json& boat : race["boats"].Items()) {
    const auto clan = Server->Clans().Find(boat["neighborhood"].As<int64_t>());
    ASSERT_TRUE(clan);
    EXPECT_EQ(clan->Settings.Language, "de") << clan->Settings.Name;
  }
  // An English clan at the same start gets the English ones, as its members' clan search shows them.
  const int64_t english = FoundClan(*Server, Now, "an:skipper", "Sea Larks Two");
  const ServerReply other = Ask("/regatta/get", "an:skipper",
                                {{"neighborhoodID", std::to_string(english)},
                                 {"regattaStart", std::to_string(Monday)},
                                 {"regattaEnd", std::to_string(RaceEnd)},
                                 {"season", "summer_breeze"},
                                 {"seasonWeek", "0"},
                                 {"tasks", RegattaTasks(12)}});
  for (const Json& boat : Json::Parse(other.Body)["boats"].Items())
    EXPECT_EQ(Server->Clans().Find(boat["neighborhood"].As<int64_t>())->Settings.Language, "en");
  // A player who chose German in the settings races German clans, whatever the language of the clan.
  const int64_t mixed = FoundClan(*Server, Now, "an:matrose", "Sea Larks Three");
  Server->States().Save("state", "an:matrose", {.Document = Json::Object({{"locale", "de"}})});
  const ServerReply chosen = Ask("/regatta/get", "an:matrose",
                                 {{"neighborhoodID", std::to_string(mixed)},
                                  {"regattaStart", std::to_string(Monday)},
                                  {"regattaEnd", std::to_string(RaceEnd)},
                                  {"season", "summer_breeze"},
                                  {"seasonWeek", "0"},
                                  {"tasks", RegattaTasks(12)}});
  size_t german = 0;
  for (const Json& boat : Json::Parse(chosen.Body)["boats"].Items())
    german += Server->Clans().Find(boat["neighborhood"].As<int64_t>())->Settings.Language == "de";
  EXPECT_EQ(german, 7u);  // It takes a German bot's seat in the first clan's race: all but its own boat.

  // An hour in, every rival has finished its first task, at midnight too: the board is no field of noughts.
  Now = DateTime::FromUnixSeconds(Monday + 3600);
  int scored = 0;
  for (const Json& boat : Get("an:kapitaen")["boats"].Items()) {
    if (!Server->Clans().Find(boat["neighborhood"].As<int64_t>())->IsBots) continue;
    bool done = false;
    for (const Json& task : boat["tasks"].Items()) done |= task.Get<bool>("done");
    scored += done;
  }
  EXPECT_EQ(scored, 6);  // The six bot clans left beside the two players' clans.
}

TEST_F(RegattaServerTest, LeadersRemoveFreeTasksAndOnlyAssigneesGiveUpTheirs) {
  Get("an:leader", {{"tasks", RegattaTasks(12)}});
  const FormFields cancel = {
      {"taskID", "2"}, {"startTime", std::to_string(Now.UnixSeconds() + 3600)}, {"replacement", Replacement()}};
  EXPECT_EQ(RefusalWord(Ask("/regatta/cancel-task", "an:member", Race(cancel))), "no rights");
  EXPECT_EQ(Ask("/regatta/cancel-task", "an:leader", Race(cancel)).Body, R"({"status":"ok"})");
  Json boat = OwnBoat(Get("an:leader"));
  EXPECT_TRUE(boat["tasks"].Items()[2].Get<bool>("canceled"));
  const Json& waiting = boat["tasks"].Items().back();
  EXPECT_EQ(waiting["startTime"].As<int64_t>(), Now.UnixSeconds() + 3600);

  // A speed-up lets the waiting replacement be taken at once.
  const std::string last = std::to_string(boat["tasks"].Size() - 1);
  EXPECT_EQ(RefusalWord(Take("an:member", static_cast<int>(boat["tasks"].Size() - 1))), "already_assigned");
  EXPECT_EQ(Ask("/regatta/speedup-cancel-task", "an:member", Race({{"taskID", last}})).Body, R"({"status":"ok"})");
  EXPECT_EQ(Take("an:member", static_cast<int>(boat["tasks"].Size() - 1)).Body, R"({"status":"ok"})");

  const FormFields giveUp = {{"taskID", last}, {"startTime", std::to_string(Now.UnixSeconds() + 3600)}};
  EXPECT_EQ(RefusalWord(Ask("/regatta/cancel-assigned-task", "an:leader", Race(giveUp))), "task_canceled");
  EXPECT_EQ(Ask("/regatta/cancel-assigned-task", "an:member", Race(giveUp)).Body, R"({"status":"ok"})");
}

// A member who links an account sends the account's id from then on; the boat knows the first: one seat, and the task
// taken under the first id is given up or finished under the second.
TEST_F(RegattaServerTest, AMemberWhoLinkedAnAccountKeepsTheSeatAndTheTasksOfTheFirstId) {
  Get("an:leader", {{"tasks", RegattaTasks(12)}});
  ASSERT_EQ(Take("an:member", 0).Body, R"({"status":"ok"})");
  ASSERT_EQ(Take("an:member", 0).Body, R"({"status":"ok"})");
  // Naming the member's id in one's own state is not enough: the member's own farm must point to the account.
  Server->States().Save("state", "qs:member",
                        {.Document = Json::Object({{"_id", "qs:member"}, {"redirectedFrom", "an:member"}})});
  EXPECT_EQ(RefusalWord(Ask("/regatta/get", "qs:member", Race())), "no player");
  Server->States().Save("state", "an:member",
                        {.Document = Json::Object({{"_id", "an:member"}, {"redirectedTo", "qs:member"}})});

  Json boat = OwnBoat(Get("qs:member"));
  EXPECT_EQ(boat["players"].Size(), 2u);  // The leader and the member, once.
  const FormFields giveUp = {{"taskID", "0"}, {"startTime", std::to_string(Now.UnixSeconds() + 3600)}};
  EXPECT_EQ(Ask("/regatta/cancel-assigned-task", "qs:member", Race(giveUp)).Body, R"({"status":"ok"})");
  boat = OwnBoat(Get("qs:member"));
  EXPECT_TRUE(boat["tasks"].Items()[0].Get<bool>("canceled"));

  ASSERT_EQ(Take("qs:member", 1).Body, R"({"status":"ok"})");
  EXPECT_EQ(OwnBoat(Get("qs:member"))["tasks"].Items()[1]["assignee"].String(), "an:member");
  EXPECT_EQ(Ask("/regatta/done-task", "qs:member", Race({{"taskID", "1"}})).Body, R"({"status":"ok"})");
  EXPECT_TRUE(OwnBoat(Get("qs:member"))["tasks"].Items()[1].Get<bool>("done"));
}

TEST_F(RegattaServerTest, HostileRequestsAreRefusedAndChangeNothing) {
  Get("an:leader", {{"tasks", RegattaTasks(12)}});
  ASSERT_EQ(Take("an:leader", 0).Status, 200);
  ASSERT_NE(FoundClan(*Server, Now, "an:rival", "Gulls"), 0);
  // The whole race, the rivals' boats included: no refused request may seat, sail or rewrite any of them.
  const std::string before = Get("an:leader").ToText();
  const std::string clanBefore = Server->Clans().Find(Clan)->Regatta.ToText();
  const auto badTask = [](Json task) {
    Json tasks = Json::Array();
    tasks.Add(std::move(task));
    return tasks.ToText();
  };
  const Json good = Json::Object({{"number", 5}, {"score", 1}, {"dif", "easy"}, {"type", "produce_crop"}});
  struct Case {
    const char* Name;
    std::string Path;
    std::string Player;
    FormFields Fields;
    int Status;
    std::string Word;
  };
  Json predone = good;
  predone.Set("done", true);
  Json negative = good;
  negative.Set("score", -5);
  Json huge = good;
  huge.Set("number", 100'001);
  const Case cases[] = {
      {"a stranger", "/regatta/get", "an:stranger", {}, 200, "no player"},
      {"an unknown clan", "/regatta/get", "an:leader", {{"neighborhoodID", "42"}}, 200, "no neighborhood"},
      {"an id that is no number", "/regatta/get", "an:leader", {{"neighborhoodID", "12abc"}}, 400, ""},
      {"an end before the start", "/regatta/get", "an:leader", {{"regattaEnd", std::to_string(Monday - 1)}}, 400, ""},
      {"a race over 30 days",
       "/regatta/get",
       "an:leader",
       {{"regattaEnd", std::to_string(Monday + 31 * 86'400)}},
       400,
       ""},
      {"pre-done tasks", "/regatta/get", "an:leader", {{"tasks", badTask(predone)}}, 400, ""},
      {"a negative score", "/regatta/get", "an:leader", {{"tasks", badTask(negative)}}, 400, ""},
      {"too large a number", "/regatta/get", "an:leader", {{"tasks", badTask(huge)}}, 400, ""},
      {"no tasks at all", "/regatta/get", "an:leader", {{"tasks", "[]"}}, 400, ""},
      {"a task outside the boat",
       "/regatta/take-task",
       "an:member",
       {{"taskID", "500"}, {"endTime", std::to_string(Now.UnixSeconds() + 60)}, {"replacement", good.ToText()}},
       400,
       ""},
      {"an end time in the past",
       "/regatta/take-task",
       "an:member",
       {{"taskID", "1"}, {"endTime", std::to_string(Now.UnixSeconds() - 60)}, {"replacement", good.ToText()}},
       400,
       ""},
      {"a member's cancel",
       "/regatta/cancel-task",
       "an:member",
       {{"taskID", "1"}, {"startTime", std::to_string(Now.UnixSeconds())}, {"replacement", good.ToText()}},
       200,
       "no rights"},
      {"another's done", "/regatta/done-task", "an:leader", {{"taskID", "1"}}, 200, "task_canceled"},
      {"another clan's member's take",
       "/regatta/take-task",
       "an:rival",
       {{"taskID", "1"}, {"endTime", std::to_string(Now.UnixSeconds() + 60)}, {"replacement", good.ToText()}},
       200,
       "no player"},
      {"another clan's member's done", "/regatta/done-task", "an:rival", {{"taskID", "0"}}, 200, "no player"},
      {"a take of a taken task",
       "/regatta/take-task",
       "an:member",
       {{"taskID", "0"}, {"endTime", std::to_string(Now.UnixSeconds() + 60)}, {"replacement", good.ToText()}},
       200,
       "already_assigned"},
      {"a user who is not the sender",
       "/regatta/done-task",
       "an:member",
       {{"taskID", "0"}, {"user", "an:leader"}},
       200,
       "task_canceled"},
      {"a stranger's score",
       "/neighborhood/set-regatta-intermediate-score",
       "an:stranger",
       {{"score", "900"}},
       200,
       "no player"},
      {"a stranger's place",
       "/neighborhood/set-regatta-place",
       "an:stranger",
       {{"nextLeague", "2"}, {"buoysReached", "3"}},
       200,
       "no player"},
      {"a place before the end",
       "/neighborhood/set-regatta-place",
       "an:leader",
       {{"nextLeague", "2"}, {"buoysReached", "3"}},
       200,
       "cannot_edit_after_finish"},
      {"too many buoys",
       "/neighborhood/set-regatta-place",
       "an:leader",
       {{"nextLeague", "2"}, {"buoysReached", "11"}},
       400,
       ""},
      {"an unknown route", "/regatta/steal-task", "an:member", {}, 404, ""},
  };
  for (const Case& test : cases) {
    FormFields fields = Race();
    for (const auto& [name, value] : test.Fields) {
      const auto same = std::ranges::find(fields, name, &std::pair<std::string, std::string>::first);
      if (same != fields.end())
        same->second = value;
      else
        fields.emplace_back(name, value);
    }
    const ServerReply reply = Ask(test.Path, test.Player, fields);
    EXPECT_EQ(reply.Status, test.Status) << test.Name << ": " << reply.Body;
    if (!test.Word.empty()) EXPECT_EQ(RefusalWord(reply), test.Word) << test.Name;
  }
  // A forged sender: no signature at all.
  EXPECT_TRUE(Server->Handle({"POST", "/regatta/get", "id=an:leader&neighborhoodID=" + std::to_string(Clan)})
                  .Body.contains("incorrectSignature"));
  EXPECT_EQ(Get("an:leader").ToText(), before);
  EXPECT_EQ(Server->Clans().Find(Clan)->Regatta.ToText(), clanBefore);
}

TEST_F(RegattaServerTest, BotBoatsSailOnAtTheirPaceAndThePlaceIsStoredOnce) {
  const Json race = Get("an:leader", {{"tasks", RegattaTasks(12)}});
  int64_t bot = 0;
  for (const Json& boat : race["boats"].Items())
    if (boat["neighborhood"].As<int64_t>() != Clan) bot = boat["neighborhood"].As<int64_t>();
  Server->SetRegattaPace(bot, 1.0);
  Now = DateTime::FromUnixSeconds(Monday + 10 * 3600);
  const Json later = Get("an:leader");
  for (const Json& boat : later["boats"].Items()) {
    if (boat["neighborhood"].As<int64_t>() != bot) continue;
    int done = 0;
    for (const Json& task : boat["tasks"].Items()) done += task.Get<bool>("done");
    EXPECT_EQ(done, 10);  // One an hour, for the ten hours since the start.
  }
  // The bot members of a player's clan sail its boat too, at the clan's pace; players' own tasks are theirs.
  int ownDone = 0;
  for (const Json& task : OwnBoat(later)["tasks"].Items()) ownDone += task.Get<bool>("done");
  EXPECT_EQ(ownDone, 0);  // This clan has no bot members.

  const FormFields place = {{"nextLeague", "3"}, {"buoysReached", "2"}, {"place", "1"}, {"score", "999"}};
  EXPECT_EQ(RefusalWord(Ask("/neighborhood/set-regatta-place", "an:leader", Race(place))), "cannot_edit_after_finish");
  Now = DateTime::FromUnixSeconds(RaceEnd + 3600);
  EXPECT_EQ(Ask("/neighborhood/set-regatta-place", "an:leader", Race(place)).Body, R"({"status":"ok"})");
  const auto clan = Server->Clans().Find(Clan);
  ASSERT_TRUE(clan);
  const std::string key = std::to_string(Monday * 1000);
  EXPECT_EQ(clan->Regatta["regattaPlaces"][key].As<int>(), 8);      // The server ranks, whatever was sent.
  EXPECT_EQ(clan->Regatta["regattaNextLeague"][key].As<int>(), 2);  // At most one league from the race's.
  EXPECT_EQ(clan->Regatta["buoysReached"][key].As<int>(), 2);
  EXPECT_EQ(
      Ask("/neighborhood/set-regatta-place", "an:member", Race({{"nextLeague", "1"}, {"buoysReached", "0"}})).Body,
      R"({"status":"ok"})");
  EXPECT_EQ(Server->Clans().Find(Clan)->Regatta["regattaNextLeague"][key].As<int>(), 2);
}

TEST_F(RegattaServerTest, BotMembersOfAPlayersClanTakeOneTaskAtATimeEachAndStopAtTheEnd) {
  for (const char* bot : {"an:clanbot-test-1", "an:clanbot-test-2"})
    Server->Clans().Join(Clan, {.Player = bot, .Level = 15});
  // A boat of two bots at one task an hour: each takes a task every two hours, the first at the start and the second
  // an hour after it, and works on it for a quarter of the task's hour.
  Server->SetRegattaPace(Clan, 1.0);
  Get("an:leader", {{"tasks", RegattaTasks(12)}});
  const auto count = [](const Json& boat, const std::string& who, bool done) {
    int found = 0;
    for (const Json& task : boat["tasks"].Items())
      found += task.Get<std::string>("assignee") == who && task.Get<bool>("done") == done;
    return found;
  };

  // A quarter of an hour in, the first bot's first task is done: the board is sailed from the start.
  Now = DateTime::FromUnixSeconds(Monday + 900);
  EXPECT_EQ(count(OwnBoat(Get("an:leader")), "an:clanbot-test-1", true), 1);

  Now = DateTime::FromUnixSeconds(Monday + 7800);  // 2 h 10 min in.
  Json boat = OwnBoat(Get("an:leader"));
  EXPECT_EQ(count(boat, "an:clanbot-test-1", true), 1);
  EXPECT_EQ(count(boat, "an:clanbot-test-2", true), 1);
  // The first bot's second task, taken at 2 h, is in its hands: the board shows it taken.
  ASSERT_EQ(count(boat, "an:clanbot-test-1", false), 1);
  for (const Json& task : boat["tasks"].Items())
    if (task.Get<std::string>("assignee") == "an:clanbot-test-1" && !task.Get<bool>("done")) {
      EXPECT_EQ(task.Get<int64_t>("assignedTime"), Monday + 7200);
      EXPECT_EQ(task.Get<int64_t>("endTime"), Monday + 8100);
    }
  EXPECT_EQ(boat["tasks"].Size(), 15u);  // Each take appended its replacement.
  // The players' own tasks stay theirs to take.
  int free = 0;
  while (!boat["tasks"].Items()[free]["assignee"].IsNull()) ++free;
  EXPECT_EQ(Take("an:member", free).Body, R"({"status":"ok"})");

  // At the end the crew has sailed a task an hour, each done within the race, and no bot holds a task any more.
  Now = DateTime::FromUnixSeconds(RaceEnd + 86'400);
  boat = OwnBoat(Get("an:leader"));
  EXPECT_EQ(count(boat, "an:clanbot-test-1", true) + count(boat, "an:clanbot-test-2", true), 120);
  EXPECT_EQ(count(boat, "an:clanbot-test-1", false) + count(boat, "an:clanbot-test-2", false), 0);
  for (const Json& task : boat["tasks"].Items()) {
    EXPECT_LE(task.Get<int64_t>("doneTime"), RaceEnd);
    EXPECT_LE(task.Get<int64_t>("assignedTime"), RaceEnd);
  }
}

}  // namespace
}  // namespace Tidewell
