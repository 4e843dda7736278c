/*
 * Runs the clan chat and its bots against a database file in a temporary folder, with clans that
 * the test itself sets. A call goes through Ask, which moves the clock, signs the form and passes
 * it on to ChatServer::Handle; Body, Refusal, Add and Items build on it and differ in what they
 * read from the reply. Other steps call methods of Chat directly and so need no form or signature.
 * Chat and Bots share one TestClans, so a change to its maps shows at the next call. The bots act
 * when CatchUp or CollectNow is called with a time, so each test decides how much time they live
 * through.
 */
#include "server/chat/chat_server.h"

#include <gtest/gtest.h>

#include <map>

#include "base/bytes/files.h"
#include "base/text/format.h"
#include "server/chat/chat_bots.h"
#include "server/storage/database.h"
#include "tests/server/signed_forms.h"

namespace Tidewell {
namespace {

// Neither id fits in 32 bits, so they have to be carried as int64_t all the way.
constexpr int64_t Clan = 1'600'000'000'000;
constexpr int64_t Other = 1'600'000'000'001;

// The clans as a test sets them: who is in which, with which rank, who left when, and who has just kicked whom.
struct TestClans final : ClanDirectory {
  std::optional<ClanRank> RankOf(int64_t clan, const std::string& player) const override {
    const auto found = Ranks.find({clan, player});
    return found == Ranks.end() ? std::nullopt : std::optional(found->second);
  }
  int64_t ClanOf(const std::string& player) const override {
    // The map is ordered by clan first, so a player ranked in two clans gets the lower id. The 0
    // below stands for no clan, so no test clan may use it.
    for (const auto& [key, rank] : Ranks)
      if (key.second == player) return key.first;
    return 0;
  }
  std::optional<Removal> RemovedAt(int64_t clan, const std::string& player) const override {
    const auto found = Removed.find({clan, player});
    return found == Removed.end() ? std::nullopt : std::optional(Removal{found->second, player});
  }
  bool HasJustKicked(int64_t clan, const std::string& kicker, const std::string& player) const override {
    // Holds one kick and no time, so the kick counts as recent until the test sets another. The
    // default tuple has clan 0 and matches neither test clan.
    return Kick == std::tuple(clan, kicker, player);
  }
  std::vector<int64_t> Clans() const override {
    std::vector<int64_t> clans;
    // A clan has one key for each member, so ids already listed are skipped; a clan whose last
    // rank is erased drops out of the list.
    for (const auto& [key, rank] : Ranks)
      if (std::ranges::find(clans, key.first) == clans.end()) clans.push_back(key.first);
    return clans;
  }
  std::vector<std::string> Members(int64_t clan) const override {
    std::vector<std::string> members;
    for (const auto& [key, rank] : Ranks)
      if (key.first == clan) members.push_back(key.second);
    return members;
  }
  // The prefix alone decides: an:bot1 and an:botelder are bots, while an:bob, one letter off, is a
  // player.
  bool IsBot(const std::string& player) const override { return player.starts_with("an:bot"); }
  // The bots' talk in Other is checked for German words, and their thanks in Clan for an English
  // text, because of this choice.
  std::string Language(int64_t clan) const override { return clan == Other ? "de" : "en"; }
  std::optional<std::string> JoinRefusal(int64_t, const std::string& player) const override {
    return player == "an:banned" ? std::optional<std::string>("banned") : std::nullopt;
  }

  std::map<std::pair<int64_t, std::string>, ClanRank> Ranks;
  std::map<std::pair<int64_t, std::string>, DateTime> Removed;
  std::tuple<int64_t, std::string, std::string> Kick;
};

class ChatServerTest : public testing::Test {
protected:
  // Runs after the members below are built, so Chat was constructed while Ranks was still empty
  // and has to look ranks up when a call comes. Two plain members, an elder and an admin share
  // Clan; eve is alone in Other.
  ChatServerTest() {
    Clans.Ranks = {{{Clan, "an:lead"}, ClanRank::Admin},
                   {{Clan, "an:elder"}, ClanRank::Elder},
                   {{Clan, "an:ann"}, ClanRank::Member},
                   {{Clan, "an:bob"}, ClanRank::Member},
                   {{Other, "an:eve"}, ClanRank::Admin}};
  }

  // As the local server answers: a refusal is a reply of its own status.
  ServerReply Handle(const std::string& call, const std::string& form) {
    // The ServerCall is built inside the try, so one of these exceptions thrown while building it
    // also becomes a reply. Exceptions of other types pass through and fail the test.
    try {
      return Chat->Handle(call, ServerCall({"POST", "/chat/" + call, form}), Now);
    } catch (const RequestRefused& refusal) {
      return {refusal.Status, refusal.what()};
    } catch (const FormatError& error) {
      return {400, error.what()};
    }
  }

  ServerReply Ask(const std::string& call, const std::string& sender, const std::string& form) {
    // The clock moves before the form is built, because the signature is made from Now and Handle
    // then passes the same Now to the chat. The step also gives successive calls different times.
    Now += Milliseconds(3);
    return Handle(call, "id=" + FormEscaped(sender) + "&s=" + ShortSignature('3', Now) + "&table=table&reqId=ignore" +
                            (form.empty() ? "" : "&" + form));
  }

  std::string Body(const std::string& call, const std::string& sender, const std::string& form) {
    const ServerReply reply = Ask(call, sender, form);
    // A refusal by the chat's own rules has status 200 too, so this fails on malformed or unknown
    // calls and not on refusals. Being an EXPECT, it lets the test go on with the body.
    EXPECT_EQ(reply.Status, 200) << call << " " << form << ": " << reply.Body;
    return reply.Body;
  }

  // The error word of a refusal, or empty.
  std::string Refusal(const std::string& call, const std::string& sender, const std::string& form) {
    // A reply that is no JSON object, such as an empty body or a list, gives the empty string as
    // well, so "" says only that no error word came.
    const auto reply = Json::TryParse(Body(call, sender, form));
    return reply && reply->IsObject() ? reply->Get<std::string>("error") : "";
  }

  // The clan goes into the form while data names its own. The server answers 400 when the two
  // differ, so a test that passes another clan must also build data for that clan.
  Json Add(const std::string& sender, const Json& data, int64_t clan = Clan) {
    return Json::Parse(Body("add", sender, Format("neighborhoodID={}&data={}", clan, FormEscaped(data.ToText()))));
  }

  Json Items(const std::string& sender, int64_t from = 0, int64_t clan = Clan) {
    return Json::Parse(Body("get", sender, Format("neighborhoodID={}&from={}", clan, from)));
  }

  Json Text(const std::string& text) {
    return Json::Object({{"text", text}, {"type", "_text"}, {"neighborhoodID", Clan}});
  }
  // The end lies 10,800 seconds, or three hours, after the Now at which the object is built, well
  // inside the limit of a day. A test that moves the clock far has to build a new one, or the end
  // would already have passed.
  Json Request(int amount = 3) {
    return Json::Object({{"type", "request"},
                         {"neighborhoodID", Clan},
                         {"consumable", "wheat"},
                         {"amount", amount},
                         {"requestEndTime", Now.UnixSeconds() + 10'800}});
  }

  // Takes the rows of all clans with their state, so comparing two snapshots shows an item that
  // was added, dropped or changed.
  std::vector<std::string> Stored() {
    std::vector<std::string> rows;
    for (const auto& row : Storage->Run("SELECT id, state, item FROM chat_items ORDER BY id"))
      rows.push_back(row[0] + row[1] + row[2]);
    return rows;
  }

  // Chat works on *Storage, so it goes first; emplace then destroys the old database before it
  // opens the same file again. Apart from Clans, what the new pair knows comes from that file.
  void Restart() {
    Chat.reset();
    Storage.emplace(Folder.Path() + "/server.db");
    Chat.emplace(*Storage, Clans);
  }

  // The order of these members matters: the database needs the folder's path, the chat needs the
  // database and the clans, and destruction runs the other way round.
  TemporaryFolder Folder;
  DateTime Now = DateTime::FromUnixSeconds(1'800'000'000);
  TestClans Clans;
  std::optional<Database> Storage{std::in_place, Folder.Path() + "/server.db"};
  std::optional<ChatServer> Chat{std::in_place, *Storage, Clans};
};

TEST_F(ChatServerTest, MembersWriteReadAndCountEachOthersItemsInTheOrderOfTheirIds) {
  const Json first = Add("an:ann", Text("hello"));
  const Json second = Add("an:bob", Text("hi Ann"));
  EXPECT_EQ(first["user"], Json("an:ann"));
  EXPECT_LT(first["_id"].As<int64_t>(), second["_id"].As<int64_t>());

  const Json items = Items("an:lead");
  ASSERT_EQ(items.Size(), 2u);
  EXPECT_EQ(items.Items()[1]["text"], Json("hi Ann"));
  // The from id is itself left out: asking from the first item's id gives only the second.
  EXPECT_EQ(Items("an:lead", first["_id"].As<int64_t>()).Size(), 1u);
  // Ann's own item is not counted: of the two stored, only bob's remains.
  EXPECT_EQ(Body("count", "an:ann", Format("neighborhoodID={}&from=0", Clan)), "1");

  // Another clan's member reads nothing of it, and the items outlive a restart with their ids still rising.
  EXPECT_EQ(Refusal("get", "an:eve", Format("neighborhoodID={}", Clan)), "no access");
  Restart();
  // Written to the other clan, so the comparison below shows that ids rise across clans as well as
  // across the restart.
  const Json third = Add("an:eve", Json::Object({{"text", "x"}, {"type", "_text"}, {"neighborhoodID", Other}}), Other);
  EXPECT_GT(third["_id"].As<int64_t>(), second["_id"].As<int64_t>());
  EXPECT_EQ(Items("an:ann").Size(), 2u);
}

TEST_F(ChatServerTest, AHelpRequestTakesOnePieceFromEachGiftUntilFullAndGoesWhenItsAuthorTakesIt) {
  const int64_t id = Add("an:ann", Request(2))["_id"].As<int64_t>();
  const std::string message = Format("messageID={}", id);
  EXPECT_EQ(Refusal("add", "an:ann", Format("neighborhoodID={}&data={}", Clan, FormEscaped(Request().ToText()))),
            "request running");
  EXPECT_EQ(Refusal("help", "an:ann", message), "own request");
  EXPECT_EQ(Refusal("help", "an:eve", message), "no access");
  // Without a uniqueID each call is a gift of its own, so bob's two calls fill the request of two
  // pieces and the lead's is refused as full.
  EXPECT_EQ(Refusal("help", "an:bob", message), "");
  EXPECT_EQ(Refusal("help", "an:bob", message), "");
  EXPECT_EQ(Refusal("help", "an:lead", message), "full");

  // A full request stays in the list until its author takes it, so it is still found here.
  const Json open = Json::Parse(Body("get-requests", "an:lead", Format("neighborhoodID={}", Clan)));
  ASSERT_EQ(open.Size(), 1u);
  EXPECT_EQ(open.Items()[0]["helpers"], Json::Array({"an:bob", "an:bob"}));

  EXPECT_EQ(Refusal("remove", "an:bob", message), "no rights");
  EXPECT_EQ(Refusal("remove", "an:ann", message), "");
  EXPECT_EQ(Json::Parse(Body("get-requests", "an:lead", Format("neighborhoodID={}", Clan))).Size(), 0u);
  EXPECT_EQ(Refusal("help", "an:bob", message), "no message");
}

// A gift that names itself and comes again, as a client sends it again after its answer was lost, counts once, also
// when it filled the request; another gift of the same member counts. Once the author has taken the request, a gift
// it counted is still known, and one it did not is refused, until a request taken a month later forgets it.
TEST_F(ChatServerTest, AGiftSentAgainUnderItsIdCountsOnce) {
  const int64_t id = Add("an:ann", Request(2))["_id"].As<int64_t>();
  const auto gift = [&](const char* giftId) {
    return Refusal("help", "an:bob", Format("messageID={}&uniqueID={}", id, giftId));
  };
  const auto helpers = [&] {
    return Json::Parse(Body("get-requests", "an:lead", Format("neighborhoodID={}", Clan))).Items()[0]["helpers"];
  };
  EXPECT_EQ(gift("g1"), "");
  EXPECT_EQ(gift("g1"), "");
  EXPECT_EQ(helpers(), Json::Array({"an:bob"}));
  EXPECT_EQ(gift("g2"), "");
  // The request is full by now, so a known gift id has to be recognised before fullness is
  // checked; g3 is new and gets "full".
  EXPECT_EQ(gift("g2"), "");
  EXPECT_EQ(helpers(), Json::Array({"an:bob", "an:bob"}));
  EXPECT_EQ(gift("g3"), "full");

  EXPECT_EQ(Refusal("remove", "an:ann", Format("messageID={}", id)), "");
  // The request itself is gone and the server is new, so the gift ids it still recognises must
  // have been stored in the database.
  Restart();
  EXPECT_EQ(gift("g1"), "");
  EXPECT_EQ(gift("g2"), "");
  EXPECT_EQ(gift("g3"), "no message");
  // An empty id names no counted gift, so it is judged like a new one.
  EXPECT_EQ(gift(""), "no message");

  Now += Days(31);
  // Ann may ask again because her first request has been taken. Taking this one is the step after
  // which g1 is no longer known.
  const int64_t later = Add("an:ann", Request(2))["_id"].As<int64_t>();
  EXPECT_EQ(Refusal("remove", "an:ann", Format("messageID={}", later)), "");
  EXPECT_EQ(gift("g1"), "no message");
}

// One who has left the clan, and whose chat still reads it, gives nothing more to its requests; a gift counted while a
// member, sent again after its answer was lost, still stands.
TEST_F(ChatServerTest, OneWhoHasLeftTheClanGivesNothingMore) {
  const int64_t id = Add("an:ann", Request(3))["_id"].As<int64_t>();
  const auto gift = [&](const char* giftId) {
    return Refusal("help", "an:bob", Format("messageID={}&uniqueID={}", id, giftId));
  };
  EXPECT_EQ(gift("g1"), "");
  // The two entries change together: without the rank bob is no member, and with the time of his
  // removal he may still read the clan for a day.
  Clans.Ranks.erase({Clan, "an:bob"});
  Clans.Removed[{Clan, "an:bob"}] = Now;
  ASSERT_EQ(Items("an:bob").Size(), 1u) << "his chat still reads the clan";
  // The known gift has to be recognised before membership is checked, or a repeated call would be
  // told "no access" for a piece that was counted.
  EXPECT_EQ(gift("g1"), "");
  EXPECT_EQ(gift("g2"), "no access");
  EXPECT_EQ(Refusal("help", "an:bob", Format("messageID={}", id)), "no access");
  EXPECT_EQ(Json::Parse(Body("get-requests", "an:lead", Format("neighborhoodID={}", Clan))).Items()[0]["helpers"],
            Json::Array({"an:bob"}));
}

TEST_F(ChatServerTest, AJoinRequestIsAnsweredByAnElderAndSeenByItsAuthorUntilWithdrawn) {
  const Json data = Json::Object({{"type", "joinRequest"}, {"neighborhoodID", Clan}, {"ps", "0"}, {"text", "me!"}});
  EXPECT_EQ(Refusal("add", "an:bob", Format("neighborhoodID={}&data={}", Clan, FormEscaped(data.ToText()))),
            "already-joined");
  const int64_t id = Add("an:new", data)["_id"].As<int64_t>();
  const std::string own = Format("neighborhoodID={}&player=an%3Anew", Clan);
  EXPECT_EQ(Json::Parse(Body("get-join-request", "an:new", own))["text"], Json("me!"));
  // Someone else who asks gets an empty body, the same as when there is no request, and not an
  // error word.
  EXPECT_EQ(Body("get-join-request", "an:eve", Format("neighborhoodID={}&player=an%3Anew", Clan)), "");

  EXPECT_EQ(Refusal("accept-join-request", "an:ann", Format("messageID={}&text=x", id)), "no rights");
  EXPECT_FALSE(Chat->HasAcceptedJoin(Clan, "an:elder", "an:new"));
  EXPECT_EQ(Refusal("accept-join-request", "an:elder", Format("messageID={}&text=accepted", id)), "");
  EXPECT_EQ(Json::Parse(Body("get-join-request", "an:new", own))["accepter"], Json("an:elder"));
  EXPECT_TRUE(Chat->HasAcceptedJoin(Clan, "an:elder", "an:new"));
  // An answered request takes no second answer, though its author can still read it until it is
  // withdrawn.
  EXPECT_EQ(Refusal("decline-join-request", "an:lead", Format("messageID={}", id)), "no message");

  Chat->WithdrawJoinRequest(Clan, "an:new");
  EXPECT_EQ(Body("get-join-request", "an:new", own), "");
}

// The requests that stand are read once and then kept by the server's own writes: after each, they are what a server
// that reads them anew finds stored.
TEST_F(ChatServerTest, TheRequestsKeptAfterEachWriteAreThoseStored) {
  const auto data = [](int64_t clan) {
    return Json::Object({{"type", "joinRequest"}, {"neighborhoodID", clan}, {"ps", "0"}, {"text", "me"}});
  };
  const auto join = [&](const std::string& player, int64_t clan = Clan) {
    return Add(player, data(clan), clan)["_id"].As<int64_t>();
  };
  // Compares three views of the open requests, order included: a fresh server's reading of the
  // database, the list the running Chat keeps, and the reply to get-requests. The fresh server is
  // made anew each time so that it carries nothing over from an earlier step, and the count
  // catches the case where all three agree on a wrong list.
  const auto expectStored = [&](const std::string& after, size_t count) {
    const ChatServer fresh(*Storage, Clans);
    const std::vector<Json> stored = fresh.OpenRequests(Clan);
    EXPECT_EQ(stored.size(), count) << after;
    EXPECT_EQ(Chat->OpenRequests(Clan), stored) << after;
    Json reply = Json::Array();
    for (const Json& request : stored) reply.Add(request);
    EXPECT_EQ(Json::Parse(Body("get-requests", "an:lead", Format("neighborhoodID={}", Clan))), reply) << after;
  };
  expectStored("nothing", 0);
  const int64_t request = Add("an:ann", Request(2))["_id"].As<int64_t>();
  expectStored("a help request", 1);
  Body("help", "an:bob", Format("messageID={}", request));
  expectStored("a gift", 1);
  const int64_t accepted = join("an:new");
  const int64_t declined = join("an:other");
  join("an:third");
  expectStored("three join requests", 4);
  Body("accept-join-request", "an:elder", Format("messageID={}&text=yes", accepted));
  Body("decline-join-request", "an:elder", Format("messageID={}", declined));
  // Either answer closes a join request: of the four, ann's help request and the one of an:third
  // remain.
  expectStored("two answers", 2);
  // A player has one join request standing at a time, so asking Other takes back the one in Clan
  // and the count falls from 2 to 1.
  join("an:third", Other);
  expectStored("a join request to another clan", 1);
  // Goes straight to AddItem instead of through the "add" call, so the kept list has to be updated
  // there too.
  Chat->AddItem(Clan, "an:fourth", data(Clan), Now);
  expectStored("a join request that came by another way", 2);
  Chat->WithdrawJoinRequest(Clan, "an:fourth");
  expectStored("a withdrawn join request", 1);
  // One request comes and one goes, so the count stays at 1; it is the comparison with the stored
  // list that shows the right one was dropped.
  Chat->AddItem(Clan, "an:bot1", Request(), Now);
  Body("remove", "an:ann", Format("messageID={}", request));
  expectStored("a bot's request and a removal", 1);
}

TEST_F(ChatServerTest, OnlyTheNewest300ItemsAreKeptBesideTheOpenRequests) {
  const int64_t request = Add("an:ann", Request())["_id"].As<int64_t>();
  // The texts run from 0 to 304, so the newest 300 are 5 to 304; with the older open request that
  // makes 301 items. They all share one Now, so their order cannot come from the time.
  for (int i = 0; i < 305; ++i) Chat->AddItem(Clan, "an:bob", Text(std::to_string(i)), Now);
  const Json items = Items("an:lead");
  EXPECT_EQ(items.Size(), 301u);
  EXPECT_EQ(items.Items()[0]["_id"].As<int64_t>(), request);
  EXPECT_EQ(items.Items()[1]["text"], Json("5"));

  // An item removed from among the newest lets the next older one in.
  Chat->RemoveItem(items.Items().back()["_id"].As<int64_t>());
  // The removal of 304 left 299 items, so 305 fills the gap and 5 is not pushed out.
  Chat->AddItem(Clan, "an:bob", Text("305"), Now);
  const Json after = Items("an:lead");
  EXPECT_EQ(after.Size(), 301u);
  EXPECT_EQ(after.Items()[1]["text"], Json("5"));
}

TEST_F(ChatServerTest, ARemovedPlayerReadsUpToTheNoticeOfTheRemovalForADay) {
  Add("an:ann", Text("before"));
  Clans.Ranks.erase({Clan, "an:bob"});
  Clans.Removed[{Clan, "an:bob"}] = Now;
  // Without this the notice below would be refused with "no rights", since the server asks the
  // clans whether the sender has just kicked the player named.
  Clans.Kick = {Clan, "an:lead", "an:bob"};
  Add("an:lead", Json::Object({{"text", "clans.chat.kicked?player=Bob"},
                               {"type", "system"},
                               {"neighborhoodID", Clan},
                               {"kickedPlayer", "an:bob"}}));
  // The notice was itself written after the time of removal, yet bob may read it. What he must not
  // see is this later text, so he gets two items and not three.
  Now += Minutes(5);
  Add("an:ann", Text("after"));
  EXPECT_EQ(Items("an:bob").Size(), 2u);
  EXPECT_EQ(Refusal("add", "an:bob", Format("neighborhoodID={}&data={}", Clan, FormEscaped(Text("x").ToText()))),
            "no access");
  Add("an:ann", Request());
  EXPECT_EQ(Body("get-requests", "an:bob", Format("neighborhoodID={}", Clan)), "[]")
      << "the clan's requests are not his";
  // Past the day the answer changes for both calls: get-requests gave an empty list before and now
  // refuses.
  Now += Days(2);
  EXPECT_EQ(Refusal("get", "an:bob", Format("neighborhoodID={}", Clan)), "no access");
  EXPECT_EQ(Refusal("get-requests", "an:bob", Format("neighborhoodID={}", Clan)), "no access");
}

TEST_F(ChatServerTest, RefusesWhatNoClientOfOursSendsAndKeepsNothingOfIt) {
  const int64_t request = Add("an:ann", Request())["_id"].As<int64_t>();
  const int64_t join =
      Add("an:new", Json::Object({{"type", "joinRequest"}, {"neighborhoodID", Clan}, {"ps", "0"}}))["_id"]
          .As<int64_t>();
  // Taken once both requests exist, so that the comparison at the end covers the cases that try to
  // change them as well as those that try to add something.
  const auto stored = Stored();

  // Posts to Clan whatever the value says, which is how otherClan below comes to disagree with its
  // form.
  const auto data = [](Json value) { return Format("neighborhoodID={}&data={}", Clan, FormEscaped(value.ToText())); };
  Json forged = Text("x");
  forged.Set("user", "an:lead");
  Json helpers = Request();
  helpers.Set("helpers", Json::Array({"a"}));
  Json longText = Text(std::string(501, 'x'));
  Json otherClan = Text("x");
  otherClan.Set("neighborhoodID", Other);
  Json badUid = Request();
  badUid.Set("consumable", "wheat; DROP TABLE");
  Json tooMany = Request(101);
  Json late = Request();
  late.Set("requestEndTime", Now.UnixSeconds() + 2 * 86'400);
  Json unknownKey = Json::Object({{"type", "system"}, {"neighborhoodID", Clan}, {"localeKey", "my.own.key"}});
  Json notAKind = Json::Object({{"type", "gift"}, {"neighborhoodID", Clan}});
  // The notice names an:lead as the one who joined while an:ann sends it; a player may not
  // announce another.
  Json added = Json::Object({{"type", "system"},
                             {"neighborhoodID", Clan},
                             {"localeKey", "chat.system.neighborhood.joined"},
                             {"dynamicLocaleParams", "playerName"},
                             {"addedPlayer", "an:lead"}});
  // Well formed, but Clans.Kick is not set in this test, so even the admin may not post it.
  Json kick = Json::Object({{"text", "clans.chat.kicked?player=B"},
                            {"type", "system"},
                            {"neighborhoodID", Clan},
                            {"kickedPlayer", "an:bob"}});

  // Status separates two kinds of refusal: data the server cannot accept gets 400, while a
  // well-formed call that the rules forbid gets 200 with an error word. The cases with a bad help
  // request are sent by bob, because ann's request is still running and could be refused for that
  // reason instead.
  const struct {
    std::string What, Call, Sender, Form;
    int Status;
    std::string Word;
  } cases[] = {
      {"a forged author", "add", "an:ann", data(forged), 400, ""},
      {"helpers written by a client", "add", "an:ann", data(helpers), 400, ""},
      {"a text over 500 characters", "add", "an:ann", data(longText), 400, ""},
      {"data naming another clan", "add", "an:ann", data(otherClan), 400, ""},
      {"a consumable that is no uid", "add", "an:bob", data(badUid), 400, ""},
      {"over 100 pieces", "add", "an:bob", data(tooMany), 400, ""},
      {"a request over a day", "add", "an:bob", data(late), 400, ""},
      {"a key the game never writes", "add", "an:ann", data(unknownKey), 400, ""},
      {"an unknown kind", "add", "an:ann", data(notAKind), 400, ""},
      {"data that is no object", "add", "an:ann", Format("neighborhoodID={}&data=%5B1%5D", Clan), 400, ""},
      {"data over 4 KB", "add", "an:ann", data(Text(std::string(4000, 'x') + std::string(200, '"'))), 400, ""},
      {"another player named as joined", "add", "an:ann", data(added), 200, "no rights"},
      {"a kick notice without a kick", "add", "an:lead", data(kick), 200, "no rights"},
      {"a text to a clan of others", "add", "an:eve", data(Text("x")), 200, "no access"},
      {"an id that is no decimal", "get", "an:ann", "neighborhoodID=0x10", 400, ""},
      {"an id over 64 bits", "get", "an:ann", "neighborhoodID=99999999999999999999", 400, ""},
      {"text that is no UTF-8", "accept-join-request", "an:lead", Format("messageID={}&text=%FF", join), 400, ""},
      {"another's item removed", "remove", "an:bob", Format("messageID={}", request), 200, "no rights"},
      {"help to one's own request", "help", "an:ann", Format("messageID={}", request), 200, "own request"},
      {"accept by a member", "accept-join-request", "an:bob", Format("messageID={}&text=x", join), 200, "no rights"},
      {"decline by another clan", "decline-join-request", "an:eve", Format("messageID={}", join), 200, "no rights"},
      {"help to a join request", "help", "an:bob", Format("messageID={}", join), 200, "no message"},
      {"an unknown call", "send", "an:ann", "", 404, ""},
  };
  for (const auto& c : cases) {
    const ServerReply reply = Ask(c.Call, c.Sender, c.Form);
    EXPECT_EQ(reply.Status, c.Status) << c.What << ": " << reply.Body;
    // An empty Word marks the cases checked by status alone; their bodies are not parsed, as a 400
    // carries the exception's plain text.
    if (!c.Word.empty()) EXPECT_EQ(Json::Parse(reply.Body)["error"], Json(c.Word)) << c.What;
  }

  // Goes through Handle because Ask would sign the form correctly.
  EXPECT_EQ(Handle("get", Format("id=an%3Aann&s=3abcd&neighborhoodID={}", Clan)).Body, "incorrectSignature");
  EXPECT_EQ(Stored(), stored);
}

class ChatBotsTest : public ChatServerTest {
protected:
  // Replaces the ranks the base class set. In Clan ann is the only player among four bots, so a
  // gift to her request can only come from a bot; Other has bots alone.
  ChatBotsTest() {
    Clans.Ranks = {{{Clan, "an:ann"}, ClanRank::Admin},    {{Clan, "an:botelder"}, ClanRank::Elder},
                   {{Clan, "an:bot1"}, ClanRank::Member},  {{Clan, "an:bot2"}, ClanRank::Member},
                   {{Clan, "an:bot3"}, ClanRank::Member},  {{Other, "an:botvon"}, ClanRank::Admin},
                   {{Other, "an:botzu"}, ClanRank::Member}};
  }

  // The base class is built first, so *Storage and *Chat already exist when the bots take them.
  ChatBots Bots{*Storage, *Chat, Clans};
};

TEST_F(ChatBotsTest, BotsFillAPlayersRequestWithinItsTimeTakeTheirOwnAndTalkInTheirLanguage) {
  Bots.CatchUp(Now);
  const int64_t request = Add("an:ann", Request(5))["_id"].As<int64_t>();
  // Three steps of an hour reach the end of the request, which stands for 10,800 seconds. It stays
  // open even when full, since only ann's own removal would take it.
  for (int hour = 0; hour < 3; ++hour) {
    Now += Hours(1);
    Bots.CatchUp(Now);
  }
  const auto open = Chat->OpenRequests(Clan);
  // Looked up by id, because bots may have requests of their own open in the same clan.
  const auto own = std::ranges::find_if(open, [&](const Json& r) { return r["_id"].As<int64_t>() == request; });
  ASSERT_NE(own, open.end());
  EXPECT_EQ((*own)["helpers"].Size(), 5u);
  for (const Json& helper : (*own)["helpers"].Items()) EXPECT_TRUE(helper.String().starts_with("an:bot"));

  // A day later the clans have talked and asked, and every bot's request that was full or over has been taken.
  Now += Days(1);
  // One call covers the whole day, so CatchUp has to act for all the time since the last call and
  // not just for this moment.
  Bots.CatchUp(Now);
  const auto items = Chat->Items(Clan);
  const auto count = [&](const std::string& type) {
    return std::ranges::count_if(items, [&](const Json& item) { return item.Get<std::string>("type") == type; });
  };
  EXPECT_GT(count("_text"), 0);
  EXPECT_GT(count("system"), 0);
  // Bots act in steps, so a request that ended less than StepSeconds ago may still be waiting to
  // be taken. Ann's waits for her and is left out.
  for (const Json& item : Chat->OpenRequests(Clan))
    if (item.Get<std::string>("user") != "an:ann")
      EXPECT_GT(item["requestEndTime"].As<int64_t>(), Now.UnixSeconds() - ChatBots::StepSeconds) << item.ToText();
  for (const Json& item : Chat->Items(Other)) {
    if (item.Get<std::string>("type") != "_text") continue;
    const std::string& text = item["text"].String();
    // Each text has to contain at least one of these words; a single text in another language
    // fails the test.
    EXPECT_TRUE(std::ranges::any_of(std::array{"Moin", "Weizen", "Boot", "Obstgarten", "Segelt", "Kühe", "Danke"},
                                    [&](const char* word) { return text.find(word) != std::string::npos; }))
        << text;
  }
}

// A bot's request stands open a good while for a player to help: the others leave its last piece until its last hour.
// A bot thanks only for a request that someone gave to, and always when a player did, right after its notice.
TEST_F(ChatBotsTest, ABotsRequestStaysOpenForAPlayerAndItsThanksFollowAGift) {
  Bots.CatchUp(Now);
  const Json asked = Chat->AddItem(Clan, "an:bot1",
                                   Json::Object({{"type", "request"},
                                                 {"neighborhoodID", Clan},
                                                 {"consumable", "corn"},
                                                 {"amount", 2},
                                                 {"requestEndTime", Now.UnixSeconds() + ChatBots::RequestSeconds}}),
                                   Now);
  const int64_t id = asked["_id"].As<int64_t>();
  // Tells two cases apart: nullopt means the request is no longer open, 0 that it is open and
  // nobody has given yet, when the item has no helpers key at all.
  const auto helpers = [&]() -> std::optional<size_t> {
    for (const Json& request : Chat->OpenRequests(Clan))
      if (request["_id"].As<int64_t>() == id) return request.Contains("helpers") ? request["helpers"].Size() : 0;
    return std::nullopt;
  };
  Now += Hours(2);
  Bots.CatchUp(Now);
  ASSERT_TRUE(helpers().has_value()) << "a bot's request of two pieces is taken within two hours";
  // Of two pieces the bots may have given one at most, so there is still room for ann's gift
  // below.
  EXPECT_LE(*helpers(), 1u);
  // A player's gift is what makes the thanks certain; with gifts from bots alone the test could
  // not count on it.
  Chat->AddHelper(id, "an:ann");
  Now += Minutes(10);
  Bots.CatchUp(Now);
  Now += Hours(2);
  Bots.CatchUp(Now);
  EXPECT_FALSE(helpers().has_value());

  const std::vector<Json> items = Chat->Items(Clan);
  // Matches on the good as well as the key, because other bots may have posted notices for goods
  // of their own.
  const auto isCollect = [](const Json& item, const std::string& good) {
    return item.Get<std::string>("localeKey") == "clans.chat.collect.after" &&
           item.Get<std::string>("resource") == "consumable." + good + ".name";
  };
  const auto collected = std::ranges::find_if(items, [&](const Json& item) { return isCollect(item, "corn"); });
  ASSERT_NE(collected, items.end());
  EXPECT_EQ(collected->Get<std::string>("user"), "an:bot1");
  // Has to be an ASSERT: the next lines read the item after the notice, which does not exist if
  // the notice is the last one.
  ASSERT_NE(collected + 1, items.end());
  EXPECT_EQ((collected + 1)->Get<std::string>("user"), "an:bot1");
  EXPECT_EQ((collected + 1)->Get<std::string>("text"), "Thanks for the help!");
  // Every thanks follows its author's notice of a request taken, none comes by itself.
  for (auto item = items.begin(); item != items.end(); ++item)
    if (item->Get<std::string>("text").contains("Thanks")) {
      // Stops the test before item - 1 would step in front of the first item.
      ASSERT_NE(item, items.begin());
      EXPECT_EQ((item - 1)->Get<std::string>("localeKey"), "clans.chat.collect.after");
      EXPECT_EQ((item - 1)->Get<std::string>("user"), item->Get<std::string>("user"));
    }

  // A request that nobody gave to is taken at its end with no thanks.
  const int64_t unhelped = Chat->AddItem(Clan, "an:bot2",
                                         Json::Object({{"type", "request"},
                                                       {"neighborhoodID", Clan},
                                                       {"consumable", "egg"},
                                                       {"amount", 3},
                                                       {"requestEndTime", Now.UnixSeconds() + 60}}),
                                         Now)["_id"]
                               .As<int64_t>();
  // The request ends 60 seconds after Now, so this is exactly its last moment, and it must already
  // be taken then. Now itself does not move.
  Bots.CollectNow(Now + Minutes(1));
  EXPECT_TRUE(std::ranges::none_of(Chat->OpenRequests(Clan),
                                   [&](const Json& request) { return request["_id"].As<int64_t>() == unhelped; }));
  const std::vector<Json> after = Chat->Items(Clan);
  const auto egg = std::ranges::find_if(after, [&](const Json& item) { return isCollect(item, "egg"); });
  ASSERT_NE(egg, after.end());
  EXPECT_EQ(egg->Get<std::string>("user"), "an:bot2");
  // The notice may be the last item, which is fine; if something follows it, it must not be a
  // thanks.
  if (egg + 1 != after.end()) EXPECT_FALSE((egg + 1)->Get<std::string>("text").contains("Thanks"));
}

TEST_F(ChatBotsTest, TheSameTimesGiveTheSameActs) {
  // A second database, chat and set of bots, sharing nothing with the first but the clans and the
  // times they are given.
  TemporaryFolder otherFolder;
  Database otherStorage(otherFolder.Path() + "/server.db");
  ChatServer otherChat(otherStorage, Clans);
  ChatBots otherBots(otherStorage, otherChat, Clans);
  for (int step = 0; step < 30; ++step) {
    // Thirty steps of 47 minutes make 23.5 hours, and both sets of bots are called at the same
    // moments.
    Now += Minutes(47);
    Bots.CatchUp(Now);
    otherBots.CatchUp(Now);
  }
  const auto texts = [](const std::vector<Json>& items) {
    std::string all;
    for (const Json& item : items) all += item.Get<std::string>("user") + item.Get<std::string>("text") + ";";
    return all;
  };
  // Keeps the comparison below from passing on two empty chats.
  EXPECT_FALSE(texts(Chat->Items(Clan)).empty());
  EXPECT_EQ(texts(Chat->Items(Clan)), texts(otherChat.Items(Clan)));
}

TEST_F(ChatBotsTest, ABotElderAnswersAJoinRequestWithinAMinute) {
  const auto ask = [&](const std::string& player) {
    return Add(player, Json::Object({{"type", "joinRequest"}, {"neighborhoodID", Clan}, {"ps", "0"}}))["_id"]
        .As<int64_t>();
  };
  ask("an:new");
  // TestClans refuses this player in JoinRefusal, so the two requests must end differently
  // although the same elder answers both.
  ask("an:banned");
  Now += Seconds(30);
  Bots.CatchUp(Now);
  EXPECT_TRUE(Chat->HasAcceptedJoin(Clan, "an:botelder", "an:new"));
  EXPECT_FALSE(Chat->HasAcceptedJoin(Clan, "an:botelder", "an:banned"));
  // Asked by the banned player in person, so the empty body means that the request is gone and not
  // merely hidden from someone else.
  EXPECT_EQ(Body("get-join-request", "an:banned", Format("neighborhoodID={}&player=an%3Abanned", Clan)), "");
  EXPECT_TRUE(Chat->OpenRequests(Clan).empty());
}

// Reads the game's own content files by a path relative to the working directory, so it has to run
// where content/economy can be found.
TEST(ChatBots, AskOnlyForGoodsOfTheStarterPackThatMayBeRequested) {
  for (const std::string& good : ChatBots::RequestedGoods()) {
    std::optional<std::string> config;
    // A good lies in one of several folders; the first that has its file wins, and the later ones
    // are not read.
    for (const char* folder : {"fields", "animals", "factories", "fruit_trees", "auto_factories"})
      if (!config) config = ReadFile("content/economy/" + std::string(folder) + "/Consumables/" + good + ".json");
    // Guards the dereference below and names the good that has no file in any of the folders.
    ASSERT_TRUE(config) << good;
    const Json parsed = Json::Parse(*config, Json::Syntax::WithComments);
    EXPECT_GT(parsed.Get<int>("_sellPrice"), 0) << good;
    EXPECT_GT(parsed.Get<int>("_orderExperience"), 0) << good;
    // The key may be absent, in which case the default of true applies; only an explicit false
    // rules a good out.
    EXPECT_TRUE(parsed.Get<bool>("_allowForChatRequests", true)) << good;
  }
}

}  // namespace
}  // namespace Tidewell
