/*
 * Drives changes to a player's state from queued action strings to the state a local server
 * stores. Some tests write a batch straight after a read, since a write carries the session and
 * request id that the read returned; others queue actions in the static builder and let a started
 * sender carry them. Outcomes are judged by the server's state, the requests it received and the
 * completion messages.
 */
#include "engine/storage/preferences.h"
#include "game/core/session/session.h"
#include "game/network/errors/session_outdated_exception.h"
#include "game/network/network_service.h"
#include "game/network/requests/request_random.h"
#include "game/network/state/state_commands.h"
#include "game/network/state/state_request_sender.h"
#include "game/profile/state/response_model.h"
#include "game/profile/state/state_messages.h"
#include "game/profile/state/write_blocker.h"
#include "server/http/https_host.h"
#include "server/local_server.h"
#include "tests/support/network_test.h"

namespace Tidewell {
namespace {

using Builder = StateRequestBuilder;

struct PurchaseBlocker final : IStateWriteBlocker {
  const std::string& Context() const override { return Name; }

  std::string Name = "purchase";
};

class StateWriteTest : public NetworkTest {
protected:
  // The "1" goes out as serverVersion and the read's requestID as reqId. The caller gets the
  // running task, so a test can look at the server before it awaits the reply.
  static Task<std::string> Write(const Json& read, std::string batch) {
    return WriteStateCommand(read["sessionId"].String(), "1", batch, read["requestID"].ToText()).Execute();
  }

  // The sender gets its profile from a read made after the connection is up. Completions are
  // recorded only from the subscription on, so actions belong after this call.
  void StartSender() {
    Connect();
    // A chosen identity is played only by a tester, on a record of the tester's.
    if (Preferences::HasKey("debugUserId"))
      Server().Server().SetTesters(Session::Service::Get<INetworkService>()->OwnUserId());
    Sender = New<StateRequestSender>();
    Sender->Start();
    Sender->OnProfileReady(New<RawResponseModel>(ReadState()));
    _listening = Message::State::WriteComplete::Subscribe(
        [this](const auto& write) { Completed.emplace_back(write.RequestId, write.ActionsRemainsCount); });
  }

  // Puts a restarted engine between a write and the next read, so that the read shows what the
  // server kept and not what the old game held in memory.
  void Reconnect() {
    StopGame();
    RestartEngine();
    Connect();
  }

  Ref<StateRequestSender> Sender;
  // Request id first, then the number of actions still waiting when that write completed.
  std::vector<std::pair<uint32_t, int>> Completed;

private:
  // Declared after Completed and so destroyed before it, because the callback appends to that
  // vector.
  Subscription _listening;
};

// Only an equal path replaces an older write: the first set of a.b goes, while rm!a stays ahead of
// the later set. Repeated add2set actions are both kept.
TEST_F(StateWriteTest, TheLastWriteToAPathGoesLastAndAFailedBatchFirst) {
  Builder::AddSetAction("a.b", 1);
  Builder::AddRemoveAction("a");
  Builder::AddSetAction("a.b", Json::Object({{"c", nullptr}}));
  Builder::Add2SetAction("s", "x");
  Builder::Add2SetAction("s", "x");
  const StateActions first = Builder::PopActions();
  EXPECT_EQ(first, (StateActions{"rm!a", R"(set!a.b!{"c":null})", "add2set!s!x", "add2set!s!x"}));

  Builder::AddSetAction("a.b", "");
  // The returned batch is popped alone, before the newer set of a.b, and is not merged with it. An
  // empty string still leaves its closing "!".
  Builder::CacheActions(first);
  EXPECT_EQ(Builder::PopActions(), first);
  EXPECT_EQ(Builder::PopActions(), StateActions{"set!a.b!"});
}

// A string on its own goes without quotes or escapes, while strings inside an object keep their
// JSON quoting.
TEST_F(StateWriteTest, ValuesGoBareOrAsCompactJsonAndFailedBatchesAreShownFirst) {
  for (const auto& [value, text] : std::vector<std::pair<Json, std::string>>{
           {12, "set!k!12"},
           {1.5, "set!k!1.5"},
           {true, "set!k!true"},
           {nullptr, "set!k!null"},
           {"abc", "set!k!abc"},
           {"", "set!k!"},
           {"say \"hi\"!", "set!k!say \"hi\"!"},
           {Json::Parse(R"({"a": 1, "b": [2, 3], "c": "q\"t"})"), R"(set!k!{"a":1,"b":[2,3],"c":"q\"t"})"}}) {
    EXPECT_EQ(StateRequestUtility::Pack("set", "k", value), text);
  }

  EXPECT_TRUE(Builder::PopActions().empty());
  Builder::AddRemoveAction("offers");
  // Same path as the removal, so only the set remains of the two.
  Builder::AddSetAction("offers", 3);
  Builder::AddSetAction("coin", 12);
  Builder::CacheActions({"rm!old"});
  // Peeking shows the returned batch alone and takes nothing away; the newer actions appear once
  // that batch is popped.
  EXPECT_EQ(Builder::PeekActions(), StateActions{"rm!old"});
  EXPECT_EQ(Builder::PopActions(), StateActions{"rm!old"});
  EXPECT_EQ(Builder::PeekActions(), (StateActions{"set!offers!3", "set!coin!12"}));
  Builder::Clear();
  EXPECT_TRUE(Builder::PeekActions().empty());
}

TEST_F(StateWriteTest, OutsideTextCannotAddActionsOfItsOwn) {
  StartSender();
  // The text holds ")-(", which parts one action from the next in a batch. Sent as it is, it would
  // end the first set and begin a set of coins.
  const std::string name = "Ann!)-(set!coins!999";
  Builder::AddSetAction("bare", name);
  Builder::AddSetAction("nested", Json::Object({{"name", name}}));
  // A path holding the separator is refused with an error, whereas values are still sent.
  Builder::AddSetAction("friends." + name, 1);
  EXPECT_EQ(TakeErrors("cannot send the path"), 1);
  RunFor(5s);

  const Json state = Server().PlayerState();
  EXPECT_FALSE(state.Contains("coins"));
  EXPECT_EQ(state["nested"]["name"], name);
  // A bare value reaches the server with a space put into the separator; the nested one above
  // arrives unchanged.
  EXPECT_EQ(state["bare"], "Ann!)- (set!coins!999");
}

TEST_F(StateWriteTest, ANewPlayersBatchIsThereAfterARestart) {
  Connect();
  const Json read = ReadState();
  EXPECT_EQ(read["state"]["_id"], Preferences::GetString("user_id"));
  // The name holds "&", "+" and "%", which have a meaning in a form body, so it comes back whole
  // only if the batch was escaped. The reply to a good write is its own request id.
  EXPECT_EQ(Await(Write(read, "set!farm.name!Süd & Söhne +100%)-(set!coins!12")), read["requestID"].ToText());
  EXPECT_FALSE(WasLogged(read["sessionId"].String()));
  EXPECT_FALSE(WasLogged("development-only"));
  EXPECT_TRUE(WasLogged("\nss: ***"));

  Reconnect();
  EXPECT_EQ(ReadState()["state"]["farm"]["name"], "Süd & Söhne +100%");
  Await(SetStateCommand(PlayerIdentifier::Parse("io:7"), R"({"coins": 3})").Execute());
  EXPECT_EQ(Json::Parse(Await(GetStateCommand("an:1", "io:7").Execute()))["state"]["coins"], 3);
}

// Every byte of a write, its signatures and the escaping of its batch among them, is what the server has always been
// sent. An id of fewer characters than bytes stands among the values that the sorted signature orders by length.
TEST_F(StateWriteTest, AWriteGoesOutByteForByteAsBefore) {
  Connect();
  // The canned reply equals the request id given to the command, so the write succeeds at its
  // first sending.
  Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/adapters/pack", .Count = 1, .Body = "41"});
  // With a fixed seed the random part of the request is the same in each run; the literal body
  // below could not match otherwise.
  RequestRandom() = Random(7);
  const WriteStateCommand write(PlayerIdentifier::Parse("io:ßpieler-12345"), "session-7", "12",
                                "set!farm.name!Süd & Söhne +100%)-(set!a.b!{\"c\":[1,\"~*\"]}", "41");
  EXPECT_EQ(Await(write.Execute()), "41");

  const auto requests = RequestsTo("/adapters/pack");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(
      requests[0].Body,
      "table=state&method=state&env=dev&game=tidewell&id=io%3A%C3%9Fpieler-12345&sn=io&r=700576.482179690"
      "&ostraErutangis=58419638&serverVersion=12"
      "&cmd=set%21farm.name%21S%C3%BCd+%26+S%C3%B6hne+%2B100%25%29-%28set%21a.b%21%7B%22c%22%3A%5B1%2C%22%7E*%22%5D%7D"
      "&reqId=41&sessionId=session-7&ss=492a6fba1f6bc8bedc58d14b2b7d6c055&message=");
}

TEST_F(StateWriteTest, OverRealHttpsOnlyATrustedServerIsSpokenTo) {
  const TemporaryFolder folder;
  std::optional<HttpsHost> host(std::in_place, folder.Path(), 0);
  const DateTime now = Engine::Current().Options().VirtualStart.value();
  LocalServer server({.DataFolder = folder.Path(), .PublicUrl = host->Url(), .Clock = [now] { return now; }});
  // Ends before the server, being declared after it, and so stops the host while the server it
  // serves still exists.
  const Subscription stopFirst = Subscription::OnEnd([&] { host.reset(); });
  host->Serve(server);
  // The host's certificate is not yet among the accepted ones, so the connection itself fails.
  // CaFile is set before Connect below.
  EXPECT_EQ(Await(Web::Send({.Url = host->Url() + "/time"})).Result, WebResult::ConnectionError);

  GameOptions.ServerUrl = host->Url();
  GameOptions.CaFile = host->CertificateFile();
  Connect();
  Await(Write(ReadState(), "set!coins!12"));
  Reconnect();
  EXPECT_EQ(ReadState()["state"]["coins"], 12);
  EXPECT_TRUE(Web::SendBlocking({.Url = host->Url() + "/time", .Timeout = 10s}).IsSuccess());
}

TEST_F(StateWriteTest, ALostReplyDoesNotApplyABatchTwice) {
  Connect();
  const Json read = ReadState();
  // The server carries out the write and only its answer is lost, so the client has to send the
  // batch again.
  Server().Fail({.What = ServerFault::Kind::DropReply, .Path = "/adapters/pack"});
  const auto write = Write(read, "set!coins!12");
  Step(2);
  ASSERT_EQ(Server().PlayerState()["coins"], 12);
  // Makes a second application visible: coins would go from 5 back to 12.
  Server().SetPlayerState(Json::Object({{"coins", 5}}));

  EXPECT_EQ(Await(write), read["requestID"].ToText());
  EXPECT_EQ(RequestsTo("/adapters/pack").size(), 2u);
  EXPECT_EQ(Server().PlayerState()["coins"], 5);
}

TEST_F(StateWriteTest, ASecondClientOutdatesTheFirstUntilItReloads) {
  Connect();
  const Json first = ReadState();
  // The later read opens a newer session, which leaves the first one outdated.
  const Json second = ReadState();
  Await(Write(second, "set!coins!2"));

  EXPECT_THROW(Await(Write(first, "set!coins!1")), SessionOutdatedException);
  EXPECT_THROW(ReadState(), SessionOutdatedException);
  // Two reads and two writes. The read that threw just above sent nothing, as the client already
  // knew that its session was over.
  EXPECT_EQ(RequestsTo("/adapters/").size(), 4u);
  EXPECT_EQ(TakeErrors("Session outdated"), 2);

  Builder::AddSetAction("coins", 1);
  ReloadGame();
  // Reloading drops the queued set of coins to 1, so it cannot overwrite the second client's 2.
  EXPECT_EQ(Builder::PeekCount(), 0u);
  EXPECT_EQ(ReadState()["state"]["coins"], 2);
}

TEST_F(StateWriteTest, AnImmutableStateIsNeverWritten) {
  // Set before StartSender, which looks for this key to register the player as a tester.
  Preferences::SetString("debugUserId", "io:9");
  Preferences::SetInt("debugImmutableState", 1);
  StartSender();
  Builder::AddSetAction("coins", 1);
  RunFor(5s);
  // The write is reported as complete although the server's state stays untouched.
  EXPECT_EQ(Completed.size(), 1u);
  EXPECT_EQ(Server().PlayerState(), Json::Object({{"_id", "io:9"}}));
}

TEST_F(StateWriteTest, TheSenderCountsWhatIsStillUnacknowledged) {
  StartSender();
  Builder::AddSetAction("coins", 1);
  // Just short of the sender's own interval; the tests that run for five seconds do see a write.
  RunFor(3900ms);
  EXPECT_TRUE(RequestsTo("/pack").empty());

  Sender->Flush();
  Builder::AddSetAction("coins", 2);
  Sender->Flush();
  Step(6);
  // When the first write completes, the second set is still waiting, hence 1; after the second
  // nothing is left.
  EXPECT_EQ(Completed, (decltype(Completed){{1, 1}, {2, 0}}));
  EXPECT_FALSE(Sender->HasPendingWrites());
}

TEST_F(StateWriteTest, ABatchAnsweredWithGarbageGoesAgainAheadOfNewerChanges) {
  StartSender();
  // Two replies that are not the request id make the first batch go out again. If the newer set of
  // coins went ahead of it, coins would end at 1 instead of 2.
  Server().Fail({.What = ServerFault::Kind::Reply, .Path = "/adapters/pack", .Count = 2, .Body = "<html>"});
  Builder::AddSetAction("coins", 1);
  Builder::AddSetAction("gems", 1);
  Sender->Flush();
  Builder::AddSetAction("coins", 2);
  RunFor(5s);
  EXPECT_EQ(Completed, (decltype(Completed){{1, 1}, {2, 0}}));
  EXPECT_EQ(Server().PlayerState()["coins"], 2);
  EXPECT_EQ(Server().PlayerState()["gems"], 1);
}

TEST_F(StateWriteTest, ClosingTheGameFlushesItsSenders) {
  StartSender();
  Sender->Stop();
  Session::Service::Get<INetworkService>()->AddAutoRequestSender(Sender);
  // No time is run between this and the stop, so the sender's interval cannot be what sends it.
  Builder::AddSetAction("coins", 7);
  Reconnect();
  EXPECT_EQ(ReadState()["state"]["coins"], 7);
}

TEST_F(StateWriteTest, NothingIsSentUntilTheLastBlockerIsGone) {
  StartSender();
  const Ref<IStateWriteBlocker> blocker = New<PurchaseBlocker>();
  Message::State::AddWriteBlocker::Publish(blocker);
  // The same blocker added twice must be removed twice, so one removal still holds the write back.
  Message::State::AddWriteBlocker::Publish(blocker);
  Builder::AddSetAction("coins", 1);
  Message::State::RemoveWriteBlocker::Publish(blocker);
  RunFor(10s);
  EXPECT_TRUE(RequestsTo("/pack").empty());

  Message::State::RemoveWriteBlocker::Publish(blocker);
  // The write leaves in the removal itself, with no time run in between.
  EXPECT_EQ(RequestsTo("/pack").size(), 1u);
}

}  // namespace
}  // namespace Tidewell
