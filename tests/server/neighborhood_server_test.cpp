/*
 * Runs the clan, chat and bot parts of a LocalServer against a temporary database, with requests
 * signed as a given player. Ask returns the raw reply, AskJson and Found unpack it, and Clan reads
 * a record back as an outsider, so most tests alternate a call with a look at the record. A
 * refusal usually arrives with status 200 and a word in the body, which is why tests compare
 * RefusalWord and not the status alone. Time is the fixture's Now, which both the signatures and
 * the server's clock read, so moving it moves both. Restart builds a new server on the same folder
 * to show what was really stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "server/chat/chat_server.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_bots.h"
#include "server/neighborhood/clan_store.h"
#include "server/state/bot_farms.h"
#include "server/state/state_store.h"
#include "server/storage/database.h"
#include "tests/server/clan_calls.h"
#include "tests/server/signed_forms.h"

namespace Tidewell {
namespace {

constexpr int64_t Start = 1'800'000'000;

// Holds one server and the clock it runs by. The server sits in an optional so that a test can
// close it, touch its database and open it again.
class NeighborhoodServerTest : public testing::Test {
protected:
  // A clan request as the game writes it: the short signature stands before "sargs", and so covers nothing.
  ServerReply Ask(const std::string& call, const std::string& player, const FormFields& fields = {}) {
    // Signed with the current Now, so a request stays valid after a test has moved the clock.
    return Server->Handle({"POST", "/neighborhood/" + call, ShortSignedForm(player, Now, fields)});
  }

  // The status check lets refusals through, since they come with 200 as well. A body that is no
  // JSON is returned as a JSON string, so the caller's comparison fails with the text in view.
  Json AskJson(const std::string& call, const std::string& player, const FormFields& fields = {}) {
    const ServerReply reply = Ask(call, player, fields);
    EXPECT_EQ(reply.Status, 200) << call << ": " << reply.Body;
    return Json::TryParse(reply.Body).value_or(Json(reply.Body));
  }

  static std::string Data(const std::string& name, const std::string& access = "open", int minLevel = 0) {
    return Json::Object({{"name", name},
                         {"description", "We farm"},
                         {"logo", 16843009},
                         {"language", "en"},
                         {"access", access},
                         {"minLevel", minLevel},
                         {"avgLevel", 9},
                         {"levelMedian", 9},
                         {"showStat", 1},
                         {"realSpentSum", 0},
                         {"playersRatingSum", 0}})
        .ToText();
  }

  // Returns the new clan's id, which is the whole body of the answer. A refusal is no integer and
  // gives 0, so a test that goes on with the id fails at its next lookup.
  int64_t Found(const std::string& player, const std::string& name, const std::string& access = "open") {
    const ServerReply reply = Ask("create", player, {{"sargs", "data"}, {"data", Data(name, access)}, {"ps", "0"}});
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    return ParseInteger(reply.Body).value_or(0);
  }

  // Asked as an:me, who joins no clan in these tests, so the record is what an outsider sees.
  Json Clan(int64_t id) { return AskJson("get", "an:me", {{"neighborhoodID", std::to_string(id)}}); }

  static std::vector<std::string> Players(const Json& record) {
    std::vector<std::string> players;
    for (const Json& player : record["players"].Items()) players.push_back(player.String());
    return players;
  }

  // The old server is destroyed before the new one opens the folder, so whatever the new one knows
  // was read from disk. Now is kept, and calling this with the server already closed is fine.
  void Restart() {
    Server.reset();
    Server.emplace(LocalServer::Options{
        .DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = [this] { return Now; }});
  }

  void SetLevel(const std::string& player, int level) {
    Server->States().Save(
        "state", player,
        {.Document = Json::Object({{"_id", player}, {"consumables", Json::Object({{"level", level}})}})});
  }

  // The order of these three members matters. Server's initializer uses the folder and its clock
  // reads Now, so both must exist before it and outlive it.
  TemporaryFolder Folder;
  DateTime Now = DateTime::FromUnixSeconds(Start);
  std::optional<LocalServer> Server{
      std::in_place, LocalServer::Options{
                         .DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = [this] { return Now; }}};
};

TEST_F(NeighborhoodServerTest, ANewDatabaseHoldsTheBotClans) {
  const std::vector<int64_t> clans = Server->Clans().LiveClans();
  ASSERT_EQ(clans.size(), 24u);
  EXPECT_TRUE(std::ranges::is_sorted(clans));
  std::set<std::string> languages, accesses;
  bool hasFull = false, hasPlaces = false;
  std::set<std::string> bots;
  for (const int64_t id : clans) {
    EXPECT_GT(id, ClanStore::TagStart);
    // Ids count milliseconds, so the bound is scaled: three days before Start is 1'799'740'800
    // seconds, or 1'799'740'800'000 as an id.
    EXPECT_LT(id, (Start - 3 * 86'400) * 1000);  // Founded before the next regatta.
    const Json record = Clan(id);
    const auto players = Players(record);
    EXPECT_GE(players.size(), 3u);
    EXPECT_LE(players.size(), 30u);
    // One full clan and one with regatta places are enough, so these flags gather over the loop
    // and are checked after it.
    hasFull |= players.size() == 30;
    hasPlaces |= record["regattaPlaces"].Size() > 0;
    languages.insert(record["language"].String());
    accesses.insert(record["access"].String());
    EXPECT_EQ(record["admin"].String(), players.front());
    // A clan whose median lay below its own minimum would hold members it could not have admitted.
    EXPECT_GE(record["levelMedian"].As<int>(), record["minLevel"].As<int>());
    for (const std::string& player : players) {
      EXPECT_TRUE(player.starts_with("an:")) << player;
      bots.insert(player);
      const auto state = Server->States().Find("state", player);
      ASSERT_TRUE(state) << player;
      EXPECT_FALSE(state->Document["firstName"].String().empty());
      // Membership is kept twice, in the clan's list and in the player's state, and the two have
      // to agree.
      EXPECT_EQ(state->Document["neighborhoodID"].As<int64_t>(), id);
      EXPECT_GT(state->Document["consumables"]["level"].As<int>(), 0);
    }
  }
  EXPECT_TRUE(hasFull);
  EXPECT_TRUE(hasPlaces);
  EXPECT_EQ(languages, (std::set<std::string>{"de", "en"}));
  EXPECT_EQ(accesses, (std::set<std::string>{"open", "request"}));

  // A restart seeds nothing again.
  Restart();
  // Equal ids mean more than an equal count: clans seeded afresh would have been added to the list
  // or replaced in it.
  EXPECT_EQ(Server->Clans().LiveClans(), clans);
}

TEST_F(NeighborhoodServerTest, FoundingJoiningAndLeavingKeepTheRecordTrue) {
  const int64_t id = Found("an:ann", "Red Barns");
  EXPECT_GE(id, Now.UnixMilliseconds());
  // Two founded in one millisecond still rise.
  EXPECT_EQ(Found("an:cid", "Blue Barns"), id + 1);

  Json record = Clan(id);
  EXPECT_EQ(record["admin"], Json("an:ann"));
  EXPECT_EQ(Players(record), std::vector<std::string>{"an:ann"});
  EXPECT_EQ(record["avgLevel"].As<int>(), 9);
  EXPECT_EQ(record["name"], Json("Red Barns"));

  // A founder in a clan founds no other; the same founding sent again, its answer lost, is told the clan it made.
  EXPECT_EQ(RefusalWord(Ask("create", "an:ann", {{"data", Data("Third")}})), "already-joined");
  const size_t clans = Server->Clans().LiveClans().size();
  EXPECT_EQ(Found("an:ann", "Red Barns"), id);
  EXPECT_EQ(Server->Clans().LiveClans().size(), clans);

  EXPECT_EQ(AskJson("join", "an:bob", {{"neighborhoodID", std::to_string(id)}, {"level", "12"}})["status"], Json("ok"));
  EXPECT_EQ(RefusalWord(Ask("join", "an:bob", {{"neighborhoodID", std::to_string(id)}, {"level", "12"}})),
            "already-joined");
  record = Clan(id);
  EXPECT_EQ(Players(record), (std::vector<std::string>{"an:ann", "an:bob"}));
  // Bob came in with level 12, and the median still reads the 9 of the founding data.
  EXPECT_EQ(record["levelMedian"].As<int>(), 9);

  // The leader who leaves hands the lead on; the last one removes the clan.
  ASSERT_EQ(Ask("quit", "an:ann", {{"neighborhoodID", std::to_string(id)}, {"user", "an:ann"}}).Status, 200);
  EXPECT_EQ(Clan(id)["admin"], Json("an:bob"));
  ASSERT_EQ(Ask("quit", "an:bob", {{"neighborhoodID", std::to_string(id)}, {"user", "an:bob"}}).Status, 200);
  EXPECT_EQ(RefusalWord(Ask("get", "an:me", {{"neighborhoodID", std::to_string(id)}})), "no neighborhood");
  // A removed clan is remembered: joining it says "nb-removed", while an id that was never used
  // says "no neighborhood". Reading it gives the latter word in both cases.
  EXPECT_EQ(RefusalWord(Ask("join", "an:ann", {{"neighborhoodID", std::to_string(id)}, {"level", "12"}})),
            "nb-removed");

  // All of it holds over a restart.
  Restart();
  EXPECT_EQ(RefusalWord(Ask("get", "an:me", {{"neighborhoodID", std::to_string(id)}})), "no neighborhood");
  // The second clan, founded as id + 1, shows that the restart kept what was not removed.
  EXPECT_EQ(Clan(id + 1)["admin"], Json("an:cid"));
}

// A member who links an account sends the account's id from then on, and the clan lists the first: the chat knows the
// member's clan, takes the notice of the member's own leaving, and that of a kick by a leader who linked an account.
TEST_F(NeighborhoodServerTest, TheChatKnowsAMemberWhoLinkedAnAccountByTheFirstId) {
  const int64_t id = Found("an:ann", "Red Barns");
  const std::string clan = std::to_string(id);
  for (const char* player : {"an:bob", "an:cid"})
    ASSERT_EQ(AskJson("join", player, {{"neighborhoodID", clan}, {"level", "12"}})["status"], Json("ok"));
  // A link is two records pointing at each other: the account names the first id in
  // "redirectedFrom", and the first id names the account in "redirectedTo".
  for (const auto& [first, account] : {std::pair("an:ann", "qs:ann"), std::pair("an:bob", "qs:bob")}) {
    Server->States().Save("state", account, {.Document = Json::Object({{"_id", account}, {"redirectedFrom", first}})});
    Server->States().Save("state", first, {.Document = Json::Object({{"_id", first}, {"redirectedTo", account}})});
  }
  const auto add = [&](const std::string& sender, const Json& data) {
    return Server->Handle(
        {"POST", "/chat/add", ShortSignedForm(sender, Now, {{"neighborhoodID", clan}, {"data", data.ToText()}})});
  };

  const Json joinRequest = Json::Object({{"type", "joinRequest"},
                                         {"neighborhoodID", id},
                                         {"text", "Hi"},
                                         {"localeKey", "chat.system.neighborhood.request_join"}});
  // The clan lists an:bob, so this word can come only from following the account back to the first
  // id.
  EXPECT_EQ(RefusalWord(add("qs:bob", joinRequest)), "already-joined");

  ASSERT_EQ(Ask("quit", "qs:bob", {{"neighborhoodID", clan}, {"user", "qs:bob"}}).Status, 200);
  EXPECT_EQ(Players(Clan(id)), (std::vector<std::string>{"an:ann", "an:cid"}));
  // Sent after the quit, when the sender is no longer in the list. The chat still has to take the
  // notice, or the clan would not learn who left.
  const ServerReply quit = add("qs:bob", Json::Object({{"type", "system"},
                                                       {"neighborhoodID", id},
                                                       {"localeKey", "chat.system.neighborhood.quit"},
                                                       {"dynamicLocaleParams", "playerName"},
                                                       {"quitPlayer", "qs:bob"}}));
  EXPECT_EQ(quit.Status, 200);
  EXPECT_EQ(RefusalWord(quit), "") << quit.Body;

  // The kick removes the member and the notice follows as a call of its own, so at the time of the
  // notice the kicked player is already off the list.
  ASSERT_EQ(Ask("kick", "qs:ann", {{"neighborhoodID", clan}, {"player", "an:cid"}}).Status, 200);
  const ServerReply kick = add("qs:ann", Json::Object({{"text", "clans.chat.kicked?player=Cid"},
                                                       {"type", "system"},
                                                       {"neighborhoodID", id},
                                                       {"kickedPlayer", "an:cid"}}));
  EXPECT_EQ(RefusalWord(kick), "") << kick.Body;
  std::vector<std::string> notices;
  for (const Json& item : Server->Chat().Items(id))
    for (const char* key : {"quitPlayer", "kickedPlayer"})
      if (!item.Get<std::string>(key).empty()) notices.push_back(item.Get<std::string>(key));
  // The notices keep the ids as they were sent: the account's for the one who quit, the listed one
  // for the one who was kicked.
  EXPECT_EQ(notices, (std::vector<std::string>{"qs:bob", "an:cid"}));
}

// A kicked member reads the chat up to the kick's notice, which names the member as the clan listed them: also a
// member who has connected an account since, and so sends another id.
TEST_F(NeighborhoodServerTest, AKickedMemberWhoLinkedAnAccountReadsUpToTheKicksNotice) {
  const int64_t id = Found("an:ann", "Red Barns");
  const std::string clan = std::to_string(id);
  ASSERT_EQ(AskJson("join", "an:bob", {{"neighborhoodID", clan}, {"level", "12"}})["status"], Json("ok"));
  Server->States().Save("state", "qs:bob",
                        {.Document = Json::Object({{"_id", "qs:bob"}, {"redirectedFrom", "an:bob"}})});
  Server->States().Save("state", "an:bob", {.Document = Json::Object({{"_id", "an:bob"}, {"redirectedTo", "qs:bob"}})});
  const auto add = [&](const std::string& sender, const Json& data) {
    return Server->Handle(
        {"POST", "/chat/add", ShortSignedForm(sender, Now, {{"neighborhoodID", clan}, {"data", data.ToText()}})});
  };
  // Collects the texts from the beginning of the chat, in the order of the answer, so back() is
  // the last message that the sender may read.
  const auto read = [&](const std::string& sender) {
    std::vector<std::string> texts;
    const ServerReply reply =
        Server->Handle({"POST", "/chat/get", ShortSignedForm(sender, Now, {{"neighborhoodID", clan}, {"from", "0"}})});
    for (const Json& item : Json::Parse(reply.Body).Items()) texts.push_back(item.Get<std::string>("text"));
    return texts;
  };

  ASSERT_EQ(Ask("kick", "an:ann", {{"neighborhoodID", clan}, {"player", "an:bob"}}).Status, 200);
  // The clock moves between the kick, its notice and the later message, so that the three have
  // different times and the cut between them is clear.
  Now += std::chrono::seconds(5);
  ASSERT_EQ(RefusalWord(add("an:ann", Json::Object({{"text", "clans.chat.kicked?player=Bob"},
                                                    {"type", "system"},
                                                    {"neighborhoodID", id},
                                                    {"kickedPlayer", "an:bob"}}))),
            "");
  Now += std::chrono::seconds(5);
  ASSERT_EQ(RefusalWord(add("an:ann", Json::Object({{"type", "_text"}, {"neighborhoodID", id}, {"text", "Bye"}}))), "");
  EXPECT_EQ(read("an:ann").back(), "Bye");
  // The notice names an:bob but the reader is qs:bob. Without the link the server could not tell
  // where this reader's chat ends, and "Bye", which the leader sees, shows that there is more
  // after it.
  EXPECT_EQ(read("qs:bob").back(), "clans.chat.kicked?player=Bob");
}

TEST_F(NeighborhoodServerTest, JoinsAreRefusedWithTheirWords) {
  const std::vector<int64_t> bots = Server->Clans().LiveClans();
  int64_t full = 0, closed = 0;
  for (const int64_t id : bots) {
    const Json record = Clan(id);
    if (record["players"].Size() == 30) full = id;
    // Full clans are left out here, since they would be refused for their size and not for their
    // access.
    if (record["access"] == Json("request") && record["players"].Size() < 30) closed = id;
  }
  ASSERT_TRUE(full && closed);
  // Level 999 rules out the minimum level as the reason, so the word must come from the clan's
  // size, and below from its access.
  EXPECT_EQ(RefusalWord(Ask("join", "an:ann", {{"neighborhoodID", std::to_string(full)}, {"level", "999"}})), "limit");
  EXPECT_EQ(RefusalWord(Ask("join", "an:ann", {{"neighborhoodID", std::to_string(closed)}, {"level", "999"}})),
            "no access");
  EXPECT_EQ(RefusalWord(Ask("join", "an:ann", {{"neighborhoodID", "77"}, {"level", "1"}})), "no neighborhood");

  const int64_t high = Found("an:lea", "High Barns");
  const ClanSettings settings{.Name = "High Barns", .MinLevel = 20};
  // Set through the store because Found always sends a minimum of 0. The bound is inclusive: 19 is
  // refused and 20 gets in.
  Server->Clans().Change(high, settings);
  EXPECT_EQ(RefusalWord(Ask("join", "an:ann", {{"neighborhoodID", std::to_string(high)}, {"level", "19"}})),
            "minLevel");
  EXPECT_EQ(Ask("join", "an:ann", {{"neighborhoodID", std::to_string(high)}, {"level", "20"}}).Status, 200);
  // A member of one clan joins no other.
  const int64_t other = Found("an:zed", "Other Barns");
  // Joining the same clan twice says "already-joined"; being in another one says "no access".
  EXPECT_EQ(RefusalWord(Ask("join", "an:ann", {{"neighborhoodID", std::to_string(other)}, {"level", "20"}})),
            "no access");

  // Accepting a join needs an accept in the chat.
  EXPECT_EQ(RefusalWord(
                Ask("accept-join", "an:new",
                    {{"neighborhoodID", std::to_string(closed)}, {"playerId", "an:new"}, {"master", "an:clanbot-0"}})),
            "no-assess");
}

TEST_F(NeighborhoodServerTest, RightsComeFromTheSender) {
  const int64_t id = Found("an:ann", "Red Barns");
  for (const char* player : {"an:bob", "an:cid", "an:dan"})
    ASSERT_EQ(Ask("join", player, {{"neighborhoodID", std::to_string(id)}, {"level", "5"}}).Status, 200);
  // Both helpers return the refusal's word, so an empty string means that the change was made.
  const auto setRole = [&](const std::string& by, const std::string& user, const std::string& role) {
    return RefusalWord(Ask("set-role", by, {{"neighborhoodID", std::to_string(id)}, {"user", user}, {"role", role}}));
  };
  // "by" signs the request and "user" is merely a claim in the form. Passing the leader as "user"
  // shows that the claim gives no rights.
  const auto kick = [&](const std::string& by, const std::string& player, const std::string& user) {
    return RefusalWord(Ask("kick", by, {{"neighborhoodID", std::to_string(id)}, {"player", player}, {"user", user}}));
  };

  // A member names the leader as "user": the right is still the member's own.
  EXPECT_EQ(kick("an:bob", "an:cid", "an:ann"), "no rights");
  EXPECT_EQ(setRole("an:bob", "an:cid", "elder"), "no rights");
  EXPECT_EQ(setRole("an:ann", "an:bob", "boss"), "unknown role");
  EXPECT_EQ(setRole("an:ann", "an:nobody", "elder"), "no player");
  EXPECT_EQ(setRole("an:ann", "an:bob", "elder"), "");
  // An elder promotes a member, but neither demotes nor hands the lead over.
  EXPECT_EQ(setRole("an:bob", "an:cid", "elder"), "");
  EXPECT_EQ(setRole("an:bob", "an:cid", "member"), "no rights");
  EXPECT_EQ(setRole("an:bob", "an:dan", "admin"), "no rights");
  EXPECT_EQ(kick("an:bob", "an:cid", "an:ann"), "no rights");  // Elders are equals.
  EXPECT_EQ(kick("an:bob", "an:dan", "an:ann"), "");
  // The same kick again finds nobody, but the ban stays and stops the player's return below.
  EXPECT_EQ(kick("an:bob", "an:dan", "an:ann"), "no player");
  EXPECT_EQ(RefusalWord(Ask("join", "an:dan", {{"neighborhoodID", std::to_string(id)}, {"level", "5"}})), "banned");

  // The leader hands over the lead, and is an elder then.
  EXPECT_EQ(setRole("an:ann", "an:cid", "admin"), "");
  const Json record = Clan(id);
  EXPECT_EQ(record["admin"], Json("an:cid"));
  EXPECT_EQ(record["elder"], Json::Array({"an:ann", "an:bob"}));
  EXPECT_EQ(Players(record), (std::vector<std::string>{"an:ann", "an:bob", "an:cid"}));

  // Edits are for elders and the leader, and keep the name.
  EXPECT_EQ(RefusalWord(Ask("update", "an:bob",
                            {{"neighborhoodID", std::to_string(id)}, {"data", Data("New Name", "request", 4)}})),
            "");
  // The update carried "New Name" together with the other values; the name is passed over without
  // refusing the rest.
  EXPECT_EQ(Clan(id)["name"], Json("Red Barns"));
  EXPECT_EQ(Clan(id)["access"], Json("request"));
  EXPECT_EQ(Clan(id)["minLevel"].As<int>(), 4);
}

TEST_F(NeighborhoodServerTest, SearchesPageFilterAndFindByTag) {
  const std::vector<int64_t> clans = Server->Clans().LiveClans();
  std::set<int64_t> seen;
  std::string excludes;
  // Pages are made by exclusion: each request lists the ids already seen. The 24 clans come as 10,
  // 10 and 4, so without the smart search the language does not narrow the result.
  for (int page = 0; page < 3; ++page) {
    const Json found = AskJson("search", "an:me",
                               {{"limit", "10"},
                                {"maxLevel", "999"},
                                {"language", "de"},
                                {"useSmartSearch", "false"},
                                {"excludes", excludes}});
    EXPECT_EQ(found.Size(), page < 2 ? 10u : 4u);
    for (const Json& clan : found.Items()) {
      // insert reports false for an id that is already there, so a clan on two pages fails here.
      EXPECT_TRUE(seen.insert(clan["_id"].As<int64_t>()).second);
      excludes += (excludes.empty() ? "" : ",") + clan["_id"].ToText();
    }
  }
  // The smart search puts the sender's language first; the level bounds the minimum.
  const Json smart =
      AskJson("search", "an:me", {{"limit", "5"}, {"maxLevel", "999"}, {"language", "de"}, {"useSmartSearch", "true"}});
  // The limit of 5 keeps the result within the German clans that are put first; a larger one could
  // run on into the others.
  for (const Json& clan : smart.Items()) EXPECT_EQ(clan["language"], Json("de"));
  for (const Json& clan : AskJson("search", "an:me", {{"limit", "100"}, {"maxLevel", "3"}}).Items())
    EXPECT_LE(clan["minLevel"].As<int>(), 3);

  const Json byName = AskJson("search-name", "an:me", {{"limit", "10"}, {"name", "bARN"}});
  // No seeded clan has "barn" in its name, so the one hit after the founding must be Red Barns,
  // found whatever the case of the letters.
  EXPECT_EQ(byName.Size(), 0u);
  const int64_t id = Found("an:ann", "Red Barns");
  EXPECT_EQ(AskJson("search-name", "an:me", {{"limit", "10"}, {"name", "bARN"}}).Size(), 1u);
  const std::string tag = ClanStore::Tag(id);
  // The tag is searched without its leading #, so the player may leave it out.
  const Json byTag = AskJson("search-name", "an:me", {{"limit", "10"}, {"name", tag.substr(1)}});
  ASSERT_EQ(byTag.Size(), 1u);
  EXPECT_EQ(byTag.Items()[0]["_id"].As<int64_t>(), id);
  // A tag is the id's distance from TagStart in base 36: 36 is written 10, and one below the start
  // gives -1.
  EXPECT_EQ(ClanStore::Tag(ClanStore::TagStart + 36), "#10");
  EXPECT_EQ(ClanStore::Tag(ClanStore::TagStart - 1), "#-1");
}

TEST_F(NeighborhoodServerTest, HostileRequestsChangeNothing) {
  const int64_t id = Found("an:ann", "Red Barns");
  ASSERT_EQ(Ask("join", "an:bob", {{"neighborhoodID", std::to_string(id)}, {"level", "5"}}).Status, 200);
  // Compared as text after every case, so a change to any part of the record shows, and the
  // failing message names the case that made it.
  const std::string before = Clan(id).ToText();
  const std::string clanId = std::to_string(id);

  // What labels the case in failure messages. Status is the expected HTTP status: 400 for
  // malformed input, 404 for an unknown route, and 200 for a well-formed request that is refused
  // by a word in the body.
  struct Case {
    const char* What;
    std::string Call;
    std::string Player;
    FormFields Fields;
    int Status;
  };
  const std::string tooLong(51, 'x');
  const Case cases[] = {
      {"an id that is no number", "get", "an:me", {{"neighborhoodID", "12ab"}}, 400},
      {"an id past 64 bits", "get", "an:me", {{"neighborhoodID", "99999999999999999999"}}, 400},
      {"no sender", "get", "", {{"neighborhoodID", clanId}}, 400},
      {"a sender that is no UTF-8", "join", "an:\xff", {{"neighborhoodID", clanId}}, 400},
      {"a level out of range", "join", "an:eve", {{"neighborhoodID", clanId}, {"level", "-1"}}, 400},
      {"a limit out of range", "search", "an:eve", {{"limit", "101"}}, 400},
      {"data that is no object", "update", "an:ann", {{"neighborhoodID", clanId}, {"data", "[1]"}}, 400},
      {"data over 4 KB", "update", "an:ann", {{"neighborhoodID", clanId}, {"data", std::string(5000, ' ')}}, 400},
      {"a description too long",
       "update",
       "an:ann",
       {{"neighborhoodID", clanId},
        {"data",
         Json::Object({{"name", "x"}, {"description", tooLong}, {"access", "open"}, {"language", "en"}}).ToText()}},
       400},
      {"an unknown language",
       "update",
       "an:ann",
       {{"neighborhoodID", clanId}, {"data", Json::Object({{"access", "open"}, {"language", "xx"}}).ToText()}},
       400},
      {"a name of two letters", "create", "an:eve", {{"data", Data("ab")}}, 400},
      {"too many excludes",
       "search",
       "an:eve",
       {{"excludes",
         [] {
           // One id and a thousand more make 1001.
           std::string ids = "1";
           for (int i = 0; i < 1000; ++i) ids += ",1";
           return ids;
         }()}},
       400},
      {"an unknown route", "drop", "an:ann", {{"neighborhoodID", clanId}}, 404},
      {"forged rights", "kick", "an:bob", {{"neighborhoodID", clanId}, {"player", "an:ann"}, {"user", "an:ann"}}, 200},
      {"a role from a member",
       "set-role",
       "an:bob",
       {{"neighborhoodID", clanId}, {"user", "an:bob"}, {"role", "admin"}},
       200},
      {"an edit by a member", "update", "an:bob", {{"neighborhoodID", clanId}, {"data", Data("Mine")}}, 200},
      {"a quit of another", "quit", "an:eve", {{"neighborhoodID", clanId}, {"user", "an:bob"}}, 200},
      {"an accept without an accept",
       "accept-join",
       "an:eve",
       {{"neighborhoodID", clanId}, {"playerId", "an:eve"}, {"master", "an:ann"}},
       200},
  };
  for (const Case& hostile : cases) {
    const ServerReply reply = Ask(hostile.Call, hostile.Player, hostile.Fields);
    EXPECT_EQ(reply.Status, hostile.Status) << hostile.What << ": " << reply.Body;
    // Status 200 alone would also fit a request that was carried out, so a refusal word is
    // required too.
    if (hostile.Status == 200) EXPECT_FALSE(RefusalWord(reply).empty()) << hostile.What << ": " << reply.Body;
    EXPECT_EQ(Clan(id).ToText(), before) << hostile.What;
  }

  // An unsigned request is refused, but for the spending report, which carries no signature.
  EXPECT_NE(Server->Handle({"POST", "/neighborhood/get", "id=an%3Aann&neighborhoodID=" + clanId})
                .Body.find("incorrectSignature"),
            std::string::npos);
  // Sent without a signature and still accepted; the sum then shows in the clan's record.
  EXPECT_EQ(Server
                ->Handle({"POST", "/neighborhood/set-real-spent-sum",
                          "id=an%3Abob&table=table&neighborhoodID=" + clanId + "&realSpentSum=42"})
                .Status,
            200);
  EXPECT_EQ(Clan(id)["realSpentSum"].As<int>(), 42);
}

TEST_F(NeighborhoodServerTest, WanderingBotsJoinAPlayersOpenClanUpToFive) {
  const int64_t id = Found("an:ann", "Red Barns");
  // More rounds than the five bots that may join, so it is the limit that stops them and not the
  // number of rounds.
  for (int round = 0; round < 8; ++round) Server->ActBotsNow();
  const auto players = Players(Clan(id));
  // The founder and five bots.
  ASSERT_EQ(players.size(), 6u);
  // Each says so in the clan's chat, once, before anything else of theirs there.
  const std::vector<Json> chat = Server->Chat().Items(id);
  // Starts at 1 to pass over the founder, who is no bot and has no such notice to find.
  for (size_t i = 1; i < players.size(); ++i) {
    EXPECT_TRUE(ClanBots::IsBot(players[i]));
    EXPECT_EQ(Server->States().Find("state", players[i])->Document["neighborhoodID"].As<int64_t>(), id);
    // The first item by this bot must be its joining notice; a later message found first would
    // mean that it spoke before it came in.
    const auto first =
        std::ranges::find(chat, players[i], [](const Json& item) { return item.Get<std::string>("user"); });
    ASSERT_NE(first, chat.end()) << players[i];
    EXPECT_EQ(first->Get<std::string>("localeKey"), "chat.system.neighborhood.joined") << first->ToText();
    EXPECT_EQ(first->Get<std::string>("addedPlayer"), players[i]);
    EXPECT_EQ(std::ranges::count_if(
                  chat, [&](const Json& item) { return item.Get<std::string>("addedPlayer") == players[i]; }),
              1);
  }
  // A bot leader kicks a player; the player is banned from that clan.
  const int64_t botClan = Server->Clans().LiveClans().front();
  // Level 99 is high enough for the clan's minimum, and the join has to succeed, or there would be
  // nobody to kick.
  ASSERT_EQ(Ask("join", "an:eve", {{"neighborhoodID", std::to_string(botClan)}, {"level", "99"}}).Status, 200);
  EXPECT_TRUE(Server->KickByBotLeader(botClan, "an:eve"));
  // This clan is led by an:ann, no bot, and an:eve is not in it.
  EXPECT_FALSE(Server->KickByBotLeader(id, "an:eve"));
  EXPECT_EQ(RefusalWord(Ask("join", "an:eve", {{"neighborhoodID", std::to_string(botClan)}, {"level", "99"}})),
            "banned");
}

// A wanderer asks to join a player's closed clan; once its leader lets it in, it comes in and says so in the chat.
TEST_F(NeighborhoodServerTest, ABotThatAPlayersClanLetsInComesIn) {
  const int64_t id = Found("an:ann", "Shut Gate", "request");
  // In the first round the bot can do no more than ask, because the clan's access is "request".
  Server->ActBotsNow();
  std::optional<Json> asked;
  for (const Json& item : Server->Chat().OpenRequests(id))
    if (item.Get<std::string>("type") == "joinRequest") asked = item;
  ASSERT_TRUE(asked);
  const std::string bot = asked->Get<std::string>("user");
  ASSERT_TRUE(ClanBots::IsBot(bot));
  // Asking alone must not make it a member.
  EXPECT_EQ(Players(Clan(id)).size(), 1u);

  Server->Chat().AnswerJoin(asked->Get<int64_t>("_id"), "an:ann", true, "clans.chat.join_accepted");
  // The answer just records the leader's consent. The bot comes in when it acts again, so a second
  // round is needed.
  Server->ActBotsNow();
  const auto players = Players(Clan(id));
  EXPECT_NE(std::ranges::find(players, bot), players.end());
  EXPECT_EQ(Server->States().Find("state", bot)->Document["neighborhoodID"].As<int64_t>(), id);
  const std::vector<Json> chat = Server->Chat().Items(id);
  EXPECT_TRUE(std::ranges::any_of(chat, [&](const Json& item) { return item.Get<std::string>("addedPlayer") == bot; }));
}

// The server's own players stand within the game's levels: the friends, every bot of a clan in its list and on its
// farm, and the wanderers. A database whose bots an older build let climb higher has them lowered at the next start.
TEST_F(NeighborhoodServerTest, BotsStandWithinTheGamesLevels) {
  const int top = BotFarms::TopLevel;
  // Gives -1 for a player without a farm. The count in allWithin relies on that to find its end.
  const auto levelOf = [this](const std::string& player) {
    const auto farm = Server->States().Find("state", player);
    return farm ? farm->Document["consumables"]["level"].As<int>() : -1;
  };
  // Checks the friends, the clans' members and the numbered bots, and returns how many of the last
  // there are, so that the count can be compared after the restart.
  const auto allWithin = [&] {
    int atTop = 0;
    for (const BotFarms::Bot& bot : BotFarms::Bots()) EXPECT_LE(levelOf(bot.Id), top) << bot.Name;
    for (const int64_t id : Server->Clans().LiveClans())
      for (const ClanMember& member : Server->Clans().Members(id)) {
        EXPECT_LE(member.Level, top) << member.Player;
        // A level is stored in the clan's list and on the farm; lowering one without the other
        // would fail here.
        EXPECT_EQ(levelOf(member.Player), member.Level) << member.Player;
        atTop += member.Level == top;
      }
    int bots = 0;
    // Bot ids run on from 0 without gaps, so the first one without a farm ends the loop and the
    // index is their count.
    for (; levelOf(std::string(ClanBots::IdPrefix) + std::to_string(bots)) > 0; ++bots)
      EXPECT_LE(levelOf(std::string(ClanBots::IdPrefix) + std::to_string(bots)), top);
    // More than the wanderers alone, so the count has taken in the bots of the clans as well.
    EXPECT_GT(bots, ClanBots::Wanderers);
    EXPECT_GT(atTop, 0);  // A grown player finds peers.
    return bots;
  };
  const int bots = allWithin();

  const int64_t clan = Server->Clans().LiveClans().front();
  const std::string member = Server->Clans().Members(clan).back().Player;
  const std::string wanderer = std::string(ClanBots::IdPrefix) + std::to_string(bots - 1);  // The last seeded.
  // The clan's list is raised here and the farms below, so the member is too high in both places,
  // as levelOf and the list must agree.
  Server->Clans().SetLevel(clan, member, top + 10);
  for (const std::string& player : {member, wanderer, BotFarms::Bots().back().Id})
    Server->States().Update("state", player, {}, [&](StateStore::Record& farm) {
      farm.Document.Find("consumables")->Set("level", top + 10);
      return true;
    });
  // Closed first, so that the change below is made while no server has the database open.
  Server.reset();
  // With this row gone the next start lowers the levels again; with it in place the raised ones
  // would stay. The temporary Database closes at the end of the statement, before the restart
  // opens the file.
  Database(Folder.Path() + "/server.db").Run("DELETE FROM neighborhood_bots WHERE key = 'levels_within'");
  Restart();
  // The same count as before: lowering changes the bots in place and seeds no new ones.
  EXPECT_EQ(allWithin(), bots);
  // From ten above the top they come down to exactly the top, and not to some other level within
  // it.
  for (const std::string& player : {member, wanderer, BotFarms::Bots().back().Id}) EXPECT_EQ(levelOf(player), top);
}

// A friend's farm that an older build laid out is laid out again at the next start; one of today's layout is kept as
// it stands, with what its tending did to it.
TEST_F(NeighborhoodServerTest, AFriendsFarmOfAnOlderLayoutIsMadeAgain) {
  const std::string friendId = BotFarms::Bots().front().Id;
  const auto farm = [this, &friendId] { return Server->States().Find("state", friendId)->Document; };
  const size_t items = farm()["locations"]["town"]["location_items"].Size();
  Server->States().Update("state", friendId, {}, [](StateStore::Record& record) {
    // Without its "botLayout" the farm counts as one of an older layout. The town is emptied too,
    // so that the remaking can be seen in the number of items.
    record.Document.Remove("botLayout");
    record.Document.Find("locations")->Find("town")->Set("location_items", Json::Object());
    return true;
  });
  Server.reset();
  Restart();
  EXPECT_EQ(farm()["locations"]["town"]["location_items"].Size(), items);

  Server->States().Update("state", friendId, {}, [](StateStore::Record& record) {
    // The layout is now current, so this value must survive the restart; a farm made again would
    // have lost the 7.
    record.Document.Set("botTendedAt", 7);
    return true;
  });
  Server.reset();
  Restart();
  EXPECT_EQ(farm()["botTendedAt"], Json(7));
}

TEST_F(NeighborhoodServerTest, BotsCatchUpTheSameWayForTheSameTimes) {
  // Each life on a database of its own, from the same start.
  const auto lives = [this](bool paused) {
    TemporaryFolder folder;
    // Set back before the new server is built, since its seeding and the clan's founding read the
    // clock.
    Now = DateTime::FromUnixSeconds(Start);
    Server.reset();
    Server.emplace(LocalServer::Options{
        .DataFolder = folder.Path(), .StaticFolder = folder.Path(), .Clock = [this] { return Now; }});
    const int64_t id = Found("an:ann", "Red Barns");
    Server->SetBotsPaused(paused);
    for (int hour = 0; hour < 60; ++hour) {
      // Nothing here calls ActBotsNow: the bots move by the clock and the requests alone, which
      // come at the same hours in every run.
      Now += std::chrono::hours(1);
      Clan(id);
    }
    auto players = Players(Clan(id));
    // The folder is local and goes at the end of this function, so the server using it must be
    // closed before that; the players have been copied out already.
    Server.reset();
    return players;
  };
  const auto first = lives(false);
  EXPECT_GT(first.size(), 1u);
  EXPECT_LE(first.size(), 6u);
  // Compares the names and their order, not just how many came, so the same bots must have joined
  // in the same sequence.
  EXPECT_EQ(lives(false), first);
  // With the bots paused the founder is still alone after the same sixty hours.
  EXPECT_EQ(lives(true).size(), 1u);
}

}  // namespace
}  // namespace Tidewell
