#include <gtest/gtest.h>

#include "base/bytes/digest.h"
#include "base/bytes/files.h"
#include "base/xml/xml.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

DateTime Clock = DateTime::FromUnixSeconds(1'800'000'000);

// The feed of the battle pass, asked as the game asks it, on a clock of the test's own.
class BattlePassServerTest : public testing::Test {
protected:
  BattlePassServerTest() { Server.SetBattlePasses(LocalServer::BuiltInBattlePasses()); }

  static std::string Signed(const std::string& player, const std::string& rest = {}) {
    return "id=" + player + rest + "&ss=7" + Md5Hex("7" + player);
  }

  ServerReply Ask(const std::string& form) { return Server.Handle({"POST", "/battle-pass", form}); }

  std::vector<std::string> Offered(const std::string& form) {
    const ServerReply reply = Ask(form);
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    std::vector<std::string> ids;
    for (const XmlElement& item : XmlElement::Parse(reply.Body).Children("item"))
      ids.push_back(item.Attribute("id").value_or(""));
    return ids;
  }

  TemporaryFolder Folder;
  LocalServer Server{{.DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .Clock = [] { return Clock; }}};
};

using Ids = std::vector<std::string>;

// Each player's days count from the day of their first request; a season is listed only within its window, and not
// once the player reports it completed.
TEST_F(BattlePassServerTest, SeasonsFollowEachOtherFromThePlayersFirstDay) {
  Clock = DateTime::FromUnixSeconds(1'800'000'000);
  EXPECT_EQ(Offered(Signed("p")), Ids{"battlepass:bp_harbour"});
  const XmlElement item = XmlElement::Parse(Ask(Signed("p")).Body).Child("item").value();
  const int64_t start = std::stoll(item.Attribute("battlePassConfigStartTime").value());
  EXPECT_EQ(start % 86400, 0);
  EXPECT_EQ(std::stoll(item.Attribute("battlePassConfigEndTime").value()) - start, 14 * 86400);
  EXPECT_EQ(item.Child("battlePassUID")->InnerText(), "bp_harbour");

  Clock = DateTime::FromUnixSeconds(start) + Days(14);
  EXPECT_EQ(Offered(Signed("p")), Ids{"battlepass:bp_lagoon"});
  EXPECT_EQ(Offered(Signed("q")), Ids{"battlepass:bp_harbour"}) << "a newcomer starts from the first season";
  EXPECT_EQ(Offered(Signed("p", "&completedBattlePasses=[{\"uid\":\"bp_lagoon\"}]")), Ids{});
  Clock = DateTime::FromUnixSeconds(start) + Days(28);
  EXPECT_EQ(Offered(Signed("p")), Ids{});
}

// What the game sends is checked before anything is kept: the signature, the player, and the two lists.
TEST_F(BattlePassServerTest, BrokenRequestsAreRefusedAndChangeNothing) {
  const std::string longText(65, 'x');
  for (const std::string& form :
       {std::string("id=p&ss=70000"), std::string("ss=7") + Md5Hex("7"), Signed("p", "&startedBattlePasses={}"),
        Signed("p", "&completedBattlePasses=[1]"), Signed("p", "&startedBattlePasses=nonsense"), Signed(longText),
        Signed("p", "&startedBattlePasses=[{\"uid\":\"" + longText + "\"}]")}) {
    const ServerReply reply = Ask(form);
    EXPECT_TRUE(reply.Body.contains("\"status\":\"error\"")) << form << ": " << reply.Body;
    EXPECT_FALSE(reply.Body.contains("<item")) << form;
  }
  EXPECT_TRUE(Ask("id=p").Body.contains("incorrectSignature"));
  EXPECT_EQ(Server.Handle({"POST", "/battle-pass/other", Signed("p")}).Status, 404);
  EXPECT_THROW(Server.SetBattlePasses("{}"), FormatError);
  EXPECT_EQ(Offered(Signed("p")), Ids{"battlepass:bp_harbour"}) << "the schedule is unchanged";
}

}  // namespace
}  // namespace Tidewell
