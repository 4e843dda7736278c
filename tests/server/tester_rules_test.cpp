/*
 * Sends signed requests straight into an in-process server and checks which of them the tester
 * rules answer or refuse, and what the store holds afterwards. `Read`, `Batch` and `SetState`
 * build the three kinds of request; a filled `tester` argument makes one a debug request, an empty
 * one leaves it an ordinary player's. `Stored` and `SessionOf` bypass the replies and look into
 * the state store, so that a refusal which still wrote something is noticed. `SetUp` has already
 * spent the player's request 1, so later batches in that session go on from 2.
 */
#include <gtest/gtest.h>

#include "base/bytes/digest.h"
#include "base/bytes/files.h"
#include "base/deployment/deployment.h"
#include "base/text/format.h"
#include "server/local_server.h"
#include "server/state/state_store.h"
#include "server/state/testers.h"

namespace Tidewell {
namespace {

// Two testers, "t1" by the list and "t2" by the server's own setting, and a player "p" with a farm and a session.
class TesterRulesTest : public testing::Test {
protected:
  // A fixed instant shared by the server's clock and `ShortSignature`, so a signature cannot fall
  // into an earlier time window than the one the server checks it in.
  static DateTime Now() { return DateTime::FromUnixSeconds(1'800'000'000); }

  // The order matters: the first read of "p" begins its farm and hands out the session id, which
  // the batch must then carry and sign. The batch leaves 7 coins that later tests look for. "q" is
  // written straight into the store, and its `redirectedTo` is what ties it to "t1".
  void SetUp() override {
    Server.SetCheatEnabled("t2", true);
    PlayersSession = Json::Parse(Read("p").Body)["sessionId"].String();
    ASSERT_EQ(Batch("p", "1", PlayersSession, "set!coins!7").Body, "1");
    Server.States().Update("state", "q", {}, [](StateStore::Record& record) {
      record.Document = Json::Object({{"_id", "q"}, {"redirectedTo", "t1"}});
      return true;
    });
  }

  // The digit 3 stands both inside the hashed text and in front of the result, followed by four
  // characters of the digest. `values` is the request id followed by the method: `reqId=ignore`
  // and `method=state` give "ignorestate". The record's id and table are not part of it, so one
  // signature fits reads and whole writes of different records.
  static std::string ShortSignature(const std::string& values) {
    const Deployment& settings = Deployment::Current();
    const std::string digest =
        Md5Hex(Format("{}3{}{}", settings.SignatureSource.substr(settings.SignatureBaseOffset, 4),
                      Now().UnixSeconds() / settings.SignatureWindowSeconds, values));
    return "3" + digest.substr(settings.ShortSignatureOffset, 4);
  }

  // An empty name leaves the field out altogether instead of sending it empty.
  static std::string Tester(const std::string& tester) { return tester.empty() ? "" : "&tester=" + tester; }

  // `extra` is pasted in as it is, so it has to bring its own leading "&".
  ServerReply Read(const std::string& id, const std::string& table = "state", const std::string& tester = "",
                   const std::string& extra = "") {
    return Server.Handle({"POST", "/adapters/state",
                          Format("table={}&method=state&reqId=ignore&id={}&s={}{}{}", table, id,
                                 ShortSignature("ignorestate"), extra, Tester(tester))});
  }

  // The signature hashes id, request, command and session in that order, while the body lists the
  // session before the command. The tester's name is not signed. An accepted batch is answered
  // with its request number, which is what the tests compare.
  ServerReply Batch(const std::string& id, const std::string& request, const std::string& session,
                    const std::string& cmd, const std::string& tester = "") {
    const std::string signature = "7" + Md5Hex(Format("7{}{}{}{}", id, request, cmd, session));
    return Server.Handle({"POST", "/adapters/pack",
                          Format("table=state&id={}&reqId={}&sessionId={}&cmd={}&ss={}{}", id, request, session, cmd,
                                 signature, Tester(tester))});
  }

  // `stateID` names the record to write and `id` the sender; without a sender the record's own id
  // is sent, as a player does for their own farm. The state goes into the form unencoded, so keep
  // "&" out of it.
  ServerReply SetState(const std::string& id, const std::string& table, const std::string& state,
                       const std::string& tester = "", const std::string& sender = "") {
    return Server.Handle({"POST", "/adapters/set-state",
                          Format("stateID={}&table={}&method=state&reqId=ignore&id={}&s={}&state={}{}", id, table,
                                 sender.empty() ? id : sender, ShortSignature("ignorestate"), state, Tester(tester))});
  }

  // "none" is not JSON, so a missing record cannot be mistaken for a stored one.
  std::string Stored(const std::string& table, const std::string& id) {
    const auto record = Server.States().Find(table, id);
    return record ? record->Document.ToText() : "none";
  }

  std::string SessionOf(const std::string& id) {
    const auto record = Server.States().Find("state", id);
    return record ? record->SessionId : "none";
  }

  // Declared before the server, which takes its path: members are destroyed in reverse, so the
  // server is gone before its folder is.
  TemporaryFolder Folder;
  LocalServer Server{
      {.DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = &Now, .Testers = std::string("x,t1")}};
  std::string PlayersSession;
};

TEST_F(TesterRulesTest, TestersAreListedExactlyOrEnabledByTheServer) {
  // The list is split at commas and nothing is trimmed: this gives "a", an empty entry, "b " with
  // its space, and "t1". Hence "b" is no tester, and the empty entry does not make an empty name
  // one. "t2" is not listed and passes by its own setting.
  Server.SetTesters(std::string("a,,b ,t1"));
  // Kept as a reference, so the last check sees the setting that is changed after this line.
  const Testers& testers = Server.TesterList();
  for (const char* player : {"a", "b ", "t1", "t2"}) EXPECT_TRUE(testers.IsTester(player)) << player;
  for (const char* player : {"", "b", "t", "a,", "p"}) EXPECT_FALSE(testers.IsTester(player)) << player;

  // A stored "cheatEnabled" counts until the server's own setting says otherwise.
  Server.SetCheatEnabled("t2", false);
  EXPECT_FALSE(testers.IsTester("t2"));
}

TEST_F(TesterRulesTest, DebugRequestsOfOthersAreRefusedAndChangeNothing) {
  // Gives the refused reads and writes of this save a real record to hit; on a missing one, a
  // refusal would prove less.
  ASSERT_EQ(SetState("t1_quick", "saves", R"({"coins":1})", "t1").Status, 200);
  const std::string before = Stored("state", "p");
  // `Send` is a function so that each request goes out inside the loop, after the snapshot of the
  // farm was taken, and not while the table is built.
  struct Case {
    const char* Name;
    std::function<ServerReply()> Send;
    const char* Error;
  };
  // Being a tester is judged before the record is: "p" posing as a tester gets "not a tester" even
  // for its own farm with a valid session. A real tester gets past that and fails on the record
  // instead. The last case sends no tester at all: "q" is the sender and "p" the record.
  const Case cases[] = {
      {"saves read, no tester", [&] { return Read("t1_quick", "saves"); }, "not a tester"},
      {"saves read, a player", [&] { return Read("t1_quick", "saves", "p"); }, "not a tester"},
      {"saves write, a player", [&] { return SetState("p_quick", "saves", "{}", "p"); }, "not a tester"},
      {"saves write, no tester", [&] { return SetState("demo", "saves", "{}"); }, "not a tester"},
      {"delete, a player", [&] { return Batch("p", "2", PlayersSession, "deleteState", "p"); }, "not a tester"},
      {"delete, no tester", [&] { return Batch("p", "2", PlayersSession, "deleteState"); }, "not a tester"},
      {"identity read, a player", [&] { return Read("fresh", "state", "p"); }, "not a tester"},
      {"identity write, a player", [&] { return SetState("fresh", "state", "{}", "p"); }, "not a tester"},
      {"delete of a player's farm", [&] { return Batch("p", "2", PlayersSession, "deleteState", "t1"); },
       "not a test record"},
      {"identity read of a player's farm", [&] { return Read("p", "state", "t1"); }, "not a test record"},
      {"identity batch on a player's farm", [&] { return Batch("p", "2", PlayersSession, "set!coins!0", "t1"); },
       "not a test record"},
      {"identity replace of a player's farm", [&] { return SetState("p", "state", R"({"coins":0})", "t1"); },
       "not a test record"},
      {"identity read of a bot's farm", [&] { return Read("q", "state", "t2"); }, "not a test record"},
      {"another tester's quick save", [&] { return SetState("t1_quick", "saves", "{}", "t2"); },
       "not the tester's save"},
      {"a player's quick save", [&] { return SetState("p_quick", "saves", "{}", "t1"); }, "not the tester's save"},
      {"a player's write of another's farm", [&] { return SetState("p", "state", R"({"coins":0})", "", "q"); },
       "not the sender's own state"},
  };
  for (const Case& check : cases) {
    const ServerReply reply = check.Send();
    EXPECT_EQ(reply.Status, 403) << check.Name;
    // Every case is a 403, so only the text tells which rule refused it.
    EXPECT_EQ(Json::Parse(reply.Body)["error"], check.Error) << check.Name;
  }
  EXPECT_EQ(Stored("state", "p"), before);
  EXPECT_EQ(SessionOf("p"), PlayersSession);
  EXPECT_EQ(Stored("saves", "t1_quick"), R"({"coins":1})");
  EXPECT_EQ(Stored("saves", "p_quick"), "none");
  EXPECT_EQ(Stored("state", "fresh"), "none");
  // The player's own session goes on, and the farm is still the player's own to write whole.
  EXPECT_EQ(Batch("p", "2", PlayersSession, "set!coins!8").Body, "2");
  // The batch above was accepted as request 2, the number the refused batches had carried, so a
  // refusal uses up no number.
  EXPECT_EQ(SetState("p", "state", R"({"coins":9})").Status, 200);
  // A whole write replaces the document, and the server adds `_id` after the sent members.
  EXPECT_EQ(Stored("state", "p"), R"({"coins":9,"_id":"p"})");
}

TEST_F(TesterRulesTest, SavesBelongToTheirFirstWriterAndEveryTesterReadsThem) {
  EXPECT_EQ(SetState("demo", "saves", R"({"coins":3})", "t1").Status, 200);
  EXPECT_EQ(SetState("demo", "saves", R"({"coins":4})", "t1").Status, 200);
  EXPECT_EQ(SetState("demo", "saves", R"({"coins":5})", "t2").Status, 403);
  EXPECT_EQ(SetState("t2_quick", "saves", R"({"coins":6})", "t2").Status, 200);

  // 4 shows both that the owner's second write replaced the first and that the refused 5 left no
  // trace.
  EXPECT_EQ(Json::Parse(Read("demo", "saves", "t2").Body)["state"]["coins"], 4);
  // `userIdToGetState` takes precedence over `id`: the request names "x" but gets the 6 coins of
  // "t2_quick".
  EXPECT_EQ(Json::Parse(Read("x", "saves", "t1", "&userIdToGetState=t2_quick").Body)["state"]["coins"], 6);
  EXPECT_EQ(Read("unknown", "saves", "t1").Body, R"({"status":"empty"})");
  // A copy is no state: reading it begins no session, and nothing of it reaches "state".
  EXPECT_EQ(Stored("state", "demo"), "none");
  EXPECT_EQ(Server.States().Find("saves", "demo")->SessionId, "");
  // A write is checked as state writes are.
  EXPECT_EQ(SetState("t1_quick", "saves", "[1]", "t1").Status, 400);
  // "[1]" is valid JSON but no object. The reply is 400, not 403, since "t1" may write this save,
  // and no record is left behind.
  EXPECT_EQ(Stored("saves", "t1_quick"), "none");
}

TEST_F(TesterRulesTest, ADebugIdentityPlaysOnlyTestRecords) {
  // A new id becomes the tester's: its farm begins, and its reads answer the tools without storing them.
  const Json first = Json::Parse(Read("fresh", "state", "t1").Body);
  // The flag is only in the reply; the stored text checked below does not have it.
  EXPECT_EQ(first["state"]["cheatEnabled"], true);
  EXPECT_EQ(Batch("fresh", "1", first["sessionId"].String(), "set!coins!9", "t1").Body, "1");
  EXPECT_EQ(Stored("state", "fresh"), R"({"_id":"fresh","coins":9})");
  // Sends the flag back, as a tool would that edits what it has read; the stored text shows it was
  // dropped.
  EXPECT_EQ(SetState("fresh", "state", R"({"coins":10,"cheatEnabled":true})", "t1").Status, 200);
  EXPECT_EQ(Stored("state", "fresh"), R"({"coins":10,"_id":"fresh"})");
  // Accepted although "p_quick" is refused to "t1" in the test above: "fresh" became this tester's
  // record with the first read.
  EXPECT_EQ(SetState("fresh_quick", "saves", R"({"coins":10})", "t1").Status, 200);

  // It is no other tester's, and the tester's own farm is a test record too.
  EXPECT_EQ(Read("fresh", "state", "t2").Status, 403);
  EXPECT_EQ(SetState("fresh_quick", "saves", "{}", "t2").Status, 403);
  EXPECT_EQ(Read("t1", "state", "t1").Status, 200);
  // A farm seeded for testers is every tester's.
  Server.TesterList().AddTestFarm("p");
  // The same kind of read is refused for "p" as long as it is a plain player's farm.
  EXPECT_EQ(Read("p", "state", "t2").Status, 200);
  // A tester taken off the list plays nothing, even the records made before.
  Server.SetTesters(std::nullopt);
  // The farm "fresh" is still stored; what "t1" has lost is its place on the list, its only claim
  // to be a tester.
  EXPECT_EQ(Read("fresh", "state", "t1").Status, 403);
}

// The three ids are the three ways a record is a tester's own: the farm under the tester's name,
// one begun under a debug identity, and one that redirects to the tester. Each batch is correctly
// signed over the session "stale", so just the session and the number 5 are out of step, and the
// delete still goes through.
TEST_F(TesterRulesTest, DeleteStateTakesTheTestersOwnRecordsWhateverTheirSession) {
  Read("t1");
  Read("fresh", "state", "t1");
  for (const char* id : {"t1", "fresh", "q"}) {
    EXPECT_EQ(Batch(id, "5", "stale", "deleteState", "t1").Body, "5") << id;
    EXPECT_EQ(Stored("state", id), "none") << id;
  }
  // The next read begins a new player.
  const Json next = Json::Parse(Read("t1").Body);
  // This read names no tester, so even for "t1" no `cheatEnabled` is added.
  EXPECT_EQ(next["state"].ToText(), R"({"_id":"t1"})");
  // Numbering starts afresh; the 5 of the deleting batch is not carried over.
  EXPECT_EQ(next["requestID"], 1);
}

// A tester's copy of another farm is read as a visit reads it, also when the read names the farm's own id.
TEST_F(TesterRulesTest, ALookAtAFarmBeginsNoSessionWhateverIdItNames) {
  // "p" looks at its own farm and "t1" at another's; both must get the 7 coins without a session.
  for (const char* reader : {"p", "t1"}) {
    const Json look = Json::Parse(Read(reader, "state", "", "&userIdToGetState=p").Body);
    EXPECT_EQ(look["state"]["coins"], 7) << reader;
    EXPECT_FALSE(look.Contains("sessionId")) << reader;
  }
  EXPECT_EQ(SessionOf("p"), PlayersSession);
  // Unlike a plain read of a new id, which begins a farm, a look at a missing one answers "empty"
  // and creates nothing.
  EXPECT_EQ(Read("p", "state", "", "&userIdToGetState=nobody").Body, R"({"status":"empty"})");
  EXPECT_EQ(Stored("state", "nobody"), "none");
}

// The other deployments' state servers, for a tester loading a copy of a farm from one, are this one.
TEST_F(TesterRulesTest, ServesTheOtherDeploymentsStateServers) {
  for (const char* network : {"fb", "io", "an", "am"}) {
    const ServerReply reply =
        Server.Handle({"GET", Format("/prod-monitor-configuration/get-config?id=&selector_name=&selector_value=&path="
                                     "container.page.qx_{}_prod.state_server",
                                     network)});
    EXPECT_EQ(reply.Body, "https://tidewell.local/BUS") << network;
  }
  // A network outside the four gets 404, so the path is not matched by its shape alone.
  EXPECT_EQ(Server.Handle({"GET", "/prod-monitor-configuration/get-config?path=container.page.qx_em_prod.state_server"})
                .Status,
            404);
  // The same state request under the path prefix that the configuration hands out. It names a
  // tester because reads of saves are refused without one.
  const ServerReply read = Server.Handle(
      {"POST", "/BUS/adapters/state",
       Format("table=saves&method=state&reqId=ignore&id=x&s={}&tester=t1", ShortSignature("ignorestate"))});
  EXPECT_EQ(read.Body, R"({"status":"empty"})");
}

}  // namespace
}  // namespace Tidewell
