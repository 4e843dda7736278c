/*
 * Hands calls straight to an in-process LocalServer and checks how it verifies signatures, numbers
 * writes and keeps a player's document. Login starts a session with a signed read, Write sends a
 * numbered batch signed with that session, and Stored shows what the server then holds. The clock
 * stands still, so signatures depend on the arguments alone. Where the store itself matters, a
 * test opens server.db beside the running server to plant a row or a trigger.
 */
#include "server/local_server.h"

#include <gtest/gtest.h>

#include "base/bytes/digest.h"
#include "base/bytes/files.h"
#include "base/bytes/gzip.h"
#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "server/state/state_batch.h"
#include "server/state/state_store.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

class LocalServerTest : public testing::Test {
protected:
  static DateTime Now() { return DateTime::FromUnixSeconds(1'800'000'000); }

  // clockError shifts the time in the signature while the server's clock stays put. extra is
  // appended to the form as it is, so it has to begin with an ampersand.
  ServerReply Read(TimeSpan clockError = {}, const std::string& extra = "") {
    const Deployment& settings = Deployment::Current();
    // The hashed text repeats the 3 of "s" and the "ignore" of "reqId", so form and text must
    // change together. The division is whole, so times within one window give the same digest.
    const std::string digest =
        Md5Hex(Format("{}3{}ignorestate", settings.SignatureSource.substr(settings.SignatureBaseOffset, 4),
                      (Now() + clockError).UnixSeconds() / settings.SignatureWindowSeconds));
    return Server.Handle({"POST", "/adapters/state",
                          "table=state&method=state&reqId=ignore&id=an%3Aa&s=3" +
                              digest.substr(settings.ShortSignatureOffset, 4) + extra});
  }

  std::string Login() { return Json::Parse(Read().Body)["sessionId"].String(); }

  // For request 1 with batch set!coin!5 and session S the hashed text is 7an:a1set!coin!5S. The
  // batch enters the form unescaped, so it must hold no ampersand.
  std::string Write(const std::string& session, int requestId, const std::string& batch) {
    const std::string signature = Md5Hex(Format("7an:a{}{}{}", requestId, batch, session));
    return Server
        .Handle(
            {"POST", "/adapters/pack",
             Format("table=state&id=an:a&reqId={}&sessionId={}&cmd={}&ss=7{}", requestId, session, batch, signature)})
        .Body;
  }

  std::string Stored() { return Server.States().Find("state", "an:a").value().Document.ToText(); }

  // Declared before Server, which takes its path: members are destroyed in reverse, so the server
  // closes before its folder is deleted.
  TemporaryFolder Folder;
  LocalServer Server{{.DataFolder = Folder.Path(), .StaticFolder = Folder.Path() + "/pack", .Clock = &Now}};
};

TEST(StateBatch, AppliesActions) {
  // Actions are joined by )-( and a value keeps its further exclamation marks: set!z!x!y stores
  // "x!y". A path replaces a plain value in its way, so a's 5 gives way to {"b":true}. 007 and
  // 1.50 stay text, while 1 becomes a number. An empty path means the whole document.
  const std::pair<const char*, const char*> cases[] = {
      {"set!a.b.c!1)-(set!z!x!y)-(set!a.d!", R"({"a":{"b":{"c":1},"d":""},"z":"x!y"})"},
      {"set!a!5)-(set!a.b!true", R"({"a":{"b":true}})"},
      {"set!a!1)-(set!b!2)-(rm!a)-(rm!x.y)-(rm!b.c)-(set!a!3", R"({"b":2,"a":3})"},
      {"set!a!null)-(set!b!null\t)-(set!c!007)-(set!d!1.50)-(set!e!\"q\"",
       R"({"a":null,"b":"null\t","c":"007","d":"1.50","e":"\"q\""})"},
      {"set!a![1, 2.5])-(add2set!a!1)-(add2set!a!3", R"({"a":[1,2.5,3]})"},
      {"set!a!1)-(set!!{\"b\":2}", R"({"b":2})"},
  };
  for (const auto& [batch, expected] : cases) {
    Json document = Json::Object();
    ApplyStateBatch(document, batch);
    EXPECT_EQ(document.ToText(), expected) << batch;
  }
}

TEST_F(LocalServerTest, AppliesEachRequestOnceAndOnlyForTheLatestSession) {
  const std::string first = Login();
  EXPECT_EQ(Write(first, 1, "set!coin!5"), "1");
  // The repeated number gets the same answer, but its batch is dropped: coin is still 5 at the
  // end.
  EXPECT_EQ(Write(first, 1, "set!coin!6"), "1");
  // Reading another player's state leaves the session valid, as the next write shows.
  Read({}, "&userIdToGetState=an:b");
  EXPECT_EQ(Write(first, 2, "set!xp!1"), "2");

  // This read also begins a new session, which is why the first one is refused on the next line.
  // Numbering goes on across sessions: two writes are done, so 3 is due.
  EXPECT_EQ(Json::Parse(Read().Body)["requestID"], 3);
  EXPECT_TRUE(Write(first, 3, "set!coin!0").contains("wrongSessionId"));
  EXPECT_EQ(Stored(), R"({"_id":"an:a","coin":5,"xp":1})");
}

TEST_F(LocalServerTest, ABadBatchChangesNothing) {
  const std::string session = Login();
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // A good action precedes the bad one, so a missing coin proves that the batch fails as a whole.
  // Number 1 can be reused because a failed batch does not take it.
  for (const std::string& action :
       {std::string("drop!a"), std::string("set!a"), std::string("set!!1"), std::string("set!a!\xff"), "set!a!" + deep})
    EXPECT_TRUE(Write(session, 1, "set!coin!5)-(" + action).contains("not updated:")) << action;
  EXPECT_EQ(Stored(), R"({"_id":"an:a"})");
}

// The server keeps the document between requests; a batch that it could not store must not count as applied.
TEST_F(LocalServerTest, ABatchThatCouldNotBeStoredIsAppliedWhenItComesAgain) {
  const std::string session = Login();
  EXPECT_EQ(Write(session, 1, "set!coin!5"), "1");
  Database other(Folder.Path() + "/server.db");
  other.Run("CREATE TRIGGER refuse BEFORE INSERT ON states BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
  EXPECT_TRUE(Write(session, 2, "set!coin!6)-(set!xp!1").contains("the disk is full"));
  EXPECT_EQ(Stored(), R"({"_id":"an:a","coin":5})");
  other.Run("DROP TRIGGER refuse");
  // The answer would also be 2 if the failed batch had been counted; the stored coin of 6 tells
  // the difference.
  EXPECT_EQ(Write(session, 2, "set!coin!6)-(set!xp!1"), "2");
  EXPECT_EQ(Write(session, 2, "set!coin!6)-(set!xp!1"), "2");

  EXPECT_EQ(Stored(), R"({"_id":"an:a","coin":6,"xp":1})");
  // A second server has nothing in memory, so its document must come from the database.
  LocalServer fresh{{.DataFolder = Folder.Path(), .StaticFolder = Folder.Path() + "/pack", .Clock = &Now}};
  EXPECT_EQ(fresh.States().Find("state", "an:a").value().Document.ToText(), R"({"_id":"an:a","coin":6,"xp":1})");
}

TEST_F(LocalServerTest, WhoMayCheatIsTheServersToSay) {
  const std::string session = Login();
  int request = 0;
  for (const char* batch : {"set!cheatEnabled!true", "set! cheatEnabled !true", "add2set!cheatEnabled!true",
                            "set!.cheatEnabled.!true", "rm!cheatEnabled)-(set!cheatEnabled!1"}) {
    // The number is acknowledged even when the batch's change to cheatEnabled is ignored.
    ++request;
    EXPECT_EQ(Write(session, request, batch), std::to_string(request)) << batch;
    EXPECT_EQ(Stored(), R"({"_id":"an:a"})") << batch;
  }

  // What the server holds stays through every write, the whole document's removal too.
  Server.States().Update("state", "an:a", {}, [](StateStore::Record& record) {
    record.Document.Set("cheatEnabled", true);
    return true;
  });
  for (const char* batch : {"set!cheatEnabled!false", "rm!cheatEnabled", "rm!", "set!coin!3"}) {
    ++request;
    EXPECT_EQ(Write(session, request, batch), std::to_string(request)) << batch;
  }
  // The "_id" is gone because "rm!" removed the whole document; cheatEnabled alone outlived it.
  EXPECT_EQ(Stored(), R"({"cheatEnabled":true,"coin":3})");

  // The server's own setting is what changes it, at the player's next read.
  Server.SetCheatEnabled("an:a", false);
  const std::string next = Login();
  ++request;
  EXPECT_EQ(Write(next, request, "set!cheatEnabled!true"), std::to_string(request));
  EXPECT_EQ(Stored(), R"({"cheatEnabled":false,"coin":3})");
}

// A read stores nothing of the farm but the session that it begins. The welcome-back gift that it answers with is
// stored by that session's first write; a session that never writes leaves the gift to the next read.
TEST_F(LocalServerTest, AReadLeavesTheFarmAsItWasAndItsGiftComesWithTheFirstWrite) {
  // The odd spacing is deliberate: a document that was parsed and written back would no longer
  // equal this text.
  const std::string farm = "{ \"_id\" : \"an:a\",\n  \"migrationCompleted\": true, \"coin\": 5 }";
  Database database(Folder.Path() + "/server.db");
  database.Run("INSERT INTO states VALUES ('state', 'an:a', ?, 1, '')", {farm});
  const auto stored = [&] { return database.Run("SELECT document FROM states WHERE player = 'an:a'").at(0).at(0); };
  const auto gifts = [](const Json& state) { return state["cRewards"].IsArray() ? state["cRewards"].Size() : 0; };

  for (int read = 0; read < 2; ++read) {
    const Json answer = Json::Parse(Read().Body);
    EXPECT_EQ(gifts(answer["state"]), 1u) << answer.ToText();
    EXPECT_EQ(stored(), farm) << "a read wrote the farm";
  }
  const std::string session = Json::Parse(Read().Body)["sessionId"].String();
  EXPECT_EQ(Write(session, 1, "set!xp!1"), "1");
  // The gift stands before xp, so it was put in ahead of the batch's own action.
  EXPECT_EQ(Stored(), R"({"_id":"an:a","migrationCompleted":true,"coin":5,"cRewards":[{"diamond":3}],"xp":1})");
  EXPECT_EQ(Write(session, 2, "set!xp!2"), "2");
  const Json again = Json::Parse(Read().Body);
  EXPECT_EQ(gifts(again["state"]), 1u) << "the gift came twice: " << again.ToText();
}

TEST_F(LocalServerTest, ChecksSignatures) {
  EXPECT_FALSE(Read(Days(6)).Body.contains("error"));
  EXPECT_TRUE(Read(-Days(9)).Body.contains("incorrectSignature"));
  for (const char* target : {"/adapters/pack?ss=1", "/adapters/set-state", "/environment?ios_s=123456"})
    EXPECT_TRUE(Server.Handle({"POST", target}).Body.contains("incorrectSignature")) << target;
}

TEST_F(LocalServerTest, RefusesHostileRequests) {
  // The static folder is "pack", so server.db lies one level above it, just where the two paths
  // with dots lead.
  WriteFileAtomically(Folder.Path() + "/pack/a.txt", "hello");
  EXPECT_EQ(Server.Handle({"GET", "/static/a.txt?r=1"}).Body, "hello");
  EXPECT_EQ(Server.Handle({"GET", "/static/../server.db"}).Status, 400);
  EXPECT_EQ(Server.Handle({"GET", "/static/%2e%2e/server.db"}).Status, 400);
  EXPECT_EQ(Server.Handle({"GET", "/static/"}).Status, 404);
  EXPECT_EQ(Server.Handle({"POST", "/time", "garbage", true}).Status, 400);
  const std::string huge(ServerCall::MaxBodySize + 1, 'x');
  EXPECT_EQ(Server.Handle({"POST", "/time", huge}).Status, 413);
  // Packed, the body is small enough to be accepted; the limit has to be applied again while
  // unpacking.
  EXPECT_EQ(Server.Handle({"POST", "/time", Gzip(huge), true}).Status, 400);
}

}  // namespace
}  // namespace Tidewell
