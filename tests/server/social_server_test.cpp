/*
 * Runs the account, graph, invitation and Apple map calls against a LocalServer in the test's own
 * process and checks the status and JSON of the replies. A test usually creates an account, takes
 * the token and user id from the reply, and passes them to later calls. Google Test builds the
 * fixture anew for each test, so accounts and clock changes don't carry over. Time moves only when
 * a test changes the fixture's clock.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "server/local_server.h"
#include "server/state/bot_farms.h"

namespace Tidewell {
namespace {

// The order of the fields matters: the server is built from the folder's path and its clock reads
// the fixture's time, so both are declared before it and outlive it.
class SocialServerTest : public testing::Test {
protected:
  ServerReply Ask(const std::string& call, const std::string& form) {
    return Server->Handle({"POST", "/social/" + call, form});
  }

  Json Create(const std::string& name, const std::string& email, const std::string& password = "sea-shanty") {
    // The values go into the form as they are, so a caller must escape characters such as "&" or
    // "%" itself.
    const ServerReply reply = Ask("accounts/create", "name=" + name + "&email=" + email + "&password=" + password);
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    return Json::Parse(reply.Body);
  }

  ServerReply Graph(const std::string& token, const std::string& path) {
    // The path has its own query, which must arrive as part of one form value:
    // "me/friends?fields=id" is sent as "me%2Ffriends%3Ffields%3Did". Only these three characters
    // are escaped.
    std::string escaped;
    for (const char c : path) escaped += c == '?' ? "%3F" : c == '=' ? "%3D" : c == '/' ? "%2F" : std::string(1, c);
    return Ask("graph", "access_token=" + token + "&path=" + escaped);
  }

  void Restart() {
    // The old server is destroyed before the new one opens the same folder. The clock is still the
    // fixture's, so a restart doesn't move time.
    Server.reset();
    Server.emplace(LocalServer::Options{
        .DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = [this] { return Now; }});
  }

  TemporaryFolder Folder;
  DateTime Now = DateTime::FromUnixSeconds(1'800'000'000);
  std::optional<LocalServer> Server{
      std::in_place, LocalServer::Options{
                         .DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = [this] { return Now; }}};
};

TEST_F(SocialServerTest, ANewAccountLogsInReadsItsGraphAndKeepsItAcrossARestart) {
  const Json account = Create("Ann", "ann@example.org");
  const std::string id = account["user_id"].String();
  ASSERT_TRUE(ParseInteger(id).has_value()) << id;
  // Sixty days are 5,184,000 seconds, so the token ends at 1,805,184,000.
  EXPECT_EQ(account["expires"].As<int64_t>(), Now.UnixSeconds() + 60 * 86'400);

  // Its friends are the server's bots, on one page.
  const Json friends = Json::Parse(Graph(account["token"].String(), "me/friends?fields=id").Body);
  ASSERT_EQ(friends["data"].Size(), BotFarms::Bots().size());
  EXPECT_EQ(friends["data"].Items()[0]["id"].String(), BotFarms::Bots()[0].Id);

  Restart();
  // The capitals are deliberate: the login must find the account whatever the case of the email.
  const ServerReply login = Ask("accounts/login", "email=ANN@example.org&password=sea-shanty");
  ASSERT_EQ(login.Status, 200) << login.Body;
  const std::string token = Json::Parse(login.Body)["token"].String();
  EXPECT_EQ(Json::Parse(login.Body)["user_id"].String(), id);
  EXPECT_EQ(Json::Parse(Graph(token, id + "?fields=first_name").Body)["first_name"].String(), "Ann");
  const ServerReply picture = Graph(token, id + "/picture?type=large");
  EXPECT_EQ(picture.ContentType, "image/png");
  EXPECT_TRUE(picture.Body.starts_with("\x89PNG")) << picture.Body.substr(0, 8);
  // The first token still holds after the restart.
  EXPECT_EQ(Graph(account["token"].String(), id + "?fields=first_name").Status, 200);
}

TEST_F(SocialServerTest, AWrongPasswordAndAnUnknownEmailGetTheSameRefusal) {
  Create("Ann", "ann@example.org");
  const ServerReply wrong = Ask("accounts/login", "email=ann@example.org&password=not-the-one");
  const ServerReply unknown = Ask("accounts/login", "email=bob@example.org&password=not-the-one");
  EXPECT_EQ(wrong.Status, 401);
  // Equal bodies and statuses keep a caller from learning which emails have an account.
  EXPECT_EQ(wrong.Body, unknown.Body);
  EXPECT_EQ(wrong.Status, unknown.Status);
}

TEST_F(SocialServerTest, TokensEndAfterSixtyDaysOrWhenEnded) {
  const Json first = Create("Ann", "ann@example.org");
  const std::string path = first["user_id"].String() + "?fields=first_name";
  Now += Days(59);
  EXPECT_EQ(Graph(first["token"].String(), path).Status, 200);
  // This makes 61 days since the token was issued, one past its term; the check above was at 59.
  Now += Days(2);
  const ServerReply ended = Graph(first["token"].String(), path);
  EXPECT_EQ(ended.Status, 400);
  EXPECT_EQ(Json::Parse(ended.Body)["error"]["code"].As<int>(), 190);
  // The same ended token gets 401 here but 400 from the graph call.
  EXPECT_EQ(Ask("accounts/check", "access_token=" + first["token"].String()).Status, 401);

  // The account outlives its token: a new login gives a fresh one, which is then ended by hand
  // with the clock standing still.
  const std::string token =
      Json::Parse(Ask("accounts/login", "email=ann@example.org&password=sea-shanty").Body)["token"].String();
  EXPECT_EQ(Ask("accounts/check", "access_token=" + token).Status, 200);
  Server->ExpireSocialTokens(first["user_id"].String());
  EXPECT_EQ(Ask("accounts/check", "access_token=" + token).Status, 401);
}

TEST_F(SocialServerTest, TwoAccountsMadeFriendsSeeEachOther) {
  const Json ann = Create("Ann", "ann@example.org");
  const Json bob = Create("Bob", "bob@example.org");
  Server->MakeSocialFriends(Server->SocialAccountOf("ann@example.org"), Server->SocialAccountOf("BOB@example.org"));
  const Json friends = Json::Parse(Graph(bob["token"].String(), "me/friends?fields=id").Body);
  // The bots became friends when the account was made, so a friend added later stands last in the
  // list.
  EXPECT_EQ(friends["data"].Items().back()["id"].String(), ann["user_id"].String());
}

// A server for players among themselves: the accounts made then have only the friends given them, and the bots keep
// the friends they had.
TEST_F(SocialServerTest, WithoutBotFriendsNewAccountsHaveOnlyTheFriendsMade) {
  // Ola's account is made before the switch and keeps its bots; Ann's and Bob's come after it and
  // start with no friends.
  const Json old = Create("Ola", "ola@example.org");
  Server->SetBotsBefriendNewAccounts(false);
  const Json ann = Create("Ann", "ann@example.org");
  const Json bob = Create("Bob", "bob@example.org");
  const auto friendsOf = [&](const Json& account) {
    std::vector<std::string> ids;
    for (const Json& entry : Json::Parse(Graph(account["token"].String(), "me/friends?fields=id").Body)["data"].Items())
      ids.push_back(entry["id"].String());
    return ids;
  };
  EXPECT_TRUE(friendsOf(ann).empty());
  Server->MakeSocialFriends(ann["user_id"].String(), bob["user_id"].String());
  // Comparing whole lists also rules out duplicates and leftover bots. One call makes the
  // friendship in both directions.
  EXPECT_EQ(friendsOf(ann), std::vector{bob["user_id"].String()});
  EXPECT_EQ(friendsOf(bob), std::vector{ann["user_id"].String()});
  EXPECT_EQ(friendsOf(old).size(), BotFarms::Bots().size());
}

TEST_F(SocialServerTest, InvitationsAreRecordedForTheTokensAccount) {
  const Json ann = Create("Ann", "ann@example.org");
  EXPECT_EQ(Ask("requests", "access_token=" + ann["token"].String() + "&message=Come%20and%20play").Status, 200);
  EXPECT_EQ(Ask("requests", "access_token=nothing&message=Come").Status, 400);
  // Two requests were sent, but the one with the unknown token was refused and isn't counted.
  EXPECT_EQ(Server->SocialRequestCount(ann["user_id"].String()), 1);
}

TEST_F(SocialServerTest, HostileInputIsRefusedAndChangesNothing) {
  const Json ann = Create("Ann", "ann@example.org");
  const std::string token = ann["token"].String();
  // What the player can mend names its rule, which the card words in the player's language.
  for (const auto& [form, reason] : std::vector<std::pair<std::string, std::string>>{
           {"name=&email=a@b.c&password=12345678", "name_length"},
           {"name=" + std::string(33, 'x') + "&email=a@b.c&password=12345678", "name_length"},
           {"name=Al&email=nobody&password=12345678", "not_email"},
           {"name=Al&email=" + std::string(250, 'a') + "@b.cd&password=12345678", "not_email"},
           {"name=Al&email=a@b.c&password=1234567", "password_length"},
           {"name=Al&email=a@b.c&password=" + std::string(129, 'p'), "password_length"},
           {"name=%FF%FE&email=a@b.c&password=12345678", ""},
           {"name=Al&email=ann@example.org&password=12345678", "email_taken"}}) {
    // The cases sit just outside the limits: a name of 33 characters, an email of 255 (250 and
    // "@b.cd"), passwords of 7 and 129. The bytes FF FE are not valid UTF-8.
    const ServerReply reply = Ask("accounts/create", form);
    EXPECT_EQ(reply.Status, 400) << form;
    const Json body = Json::Parse(reply.Body);
    EXPECT_EQ(body["status"].String(), "error");
    // An error that is not an object counts as having no reason, which is what the invalid UTF-8
    // case expects.
    EXPECT_EQ(body["error"].IsObject() ? body["error"]["reason"].String() : "", reason) << form;
  }
  // Most of the refused forms used this email, and none of them may have left an account behind.
  EXPECT_EQ(Server->SocialAccountOf("a@b.c"), "");
  // The token is valid, so each refusal here is due to the path: missing or unexpected fields, an
  // id that is no number, a picture without its type, a climb out of the folder, or nothing at
  // all.
  for (const std::string& path :
       std::vector<std::string>{"me/friends", "me/friends?fields=id,name", "abc?fields=first_name",
                                ann["user_id"].String() + "/picture", "../state?fields=first_name", ""})
    EXPECT_EQ(Graph(token, path).Status, 400) << path;
  EXPECT_EQ(Ask("accounts/create", "name=Al&email=a@b.c&password=" + std::string(70'000, 'p')).Status, 400);
  // The token and the friends list still work after all the refusals.
  EXPECT_EQ(Graph(token, "me/friends?fields=id").Status, 200);
}

TEST_F(SocialServerTest, TheAppleMapBindsAnAppleIdToAPlayer) {
  // These calls have their own path prefix, so the fixture's helper, which puts "/social/" first,
  // doesn't fit.
  const auto ask = [&](const std::string& call, const std::string& form) {
    return Server->Handle({"POST", "/apple/adapters/" + call, form});
  };
  // An id that was never bound gets an empty state and not an error.
  EXPECT_EQ(ask("state", "table=map&method=map&id=apple.1&sn=io").Body, R"({"state":{}})");
  const ServerReply bound =
      ask("set-state", "table=map&id=apple.1&stateID=apple.1&state=%7B%22playerID%22%3A%22an%3A42%22%7D");
  EXPECT_EQ(bound.Status, 200);
  EXPECT_EQ(bound.Body, "");
  EXPECT_EQ(ask("state", "table=map&id=apple.1").Body, R"({"state":{"playerID":"an:42"}})");

  // In turn: no state, a state that is an array, a player id that is a number, another table, and
  // no id to bind.
  for (const std::string form : {"table=map&stateID=apple.1", "table=map&stateID=apple.1&state=%5B%5D",
                                 "table=map&stateID=apple.1&state=%7B%22playerID%22%3A7%7D",
                                 "table=other&stateID=apple.1&state=%7B%22playerID%22%3A%22x%22%7D",
                                 "table=map&state=%7B%22playerID%22%3A%22x%22%7D"})
    EXPECT_EQ(ask("set-state", form).Status, 400) << form;
  EXPECT_EQ(ask("state", "table=map").Status, 400);
  // The first binding must survive the refused calls, most of which named the same Apple id.
  EXPECT_EQ(ask("state", "table=map&id=apple.1").Body, R"({"state":{"playerID":"an:42"}})");
}

}  // namespace
}  // namespace Tidewell
