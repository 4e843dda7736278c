/*
 * Posts form bodies to the "/offers" path of a server running in the test process and reads the
 * XML replies, mostly by comparing the ids of the offered items in order. The fixture loads a
 * small catalogue before each test, and a test that needs other items replaces it before its first
 * request. The last test starts a second server that is given no catalogue, so it sees the
 * built-in one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "base/xml/xml.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

class OffersServerTest : public testing::Test {
protected:
  // The three items differ in how they are reached: "first" from level 2, "later" from level 5,
  // and "target" only when a request names it. The tests below rely on these levels and on this
  // order.
  OffersServerTest() {
    Server.SetOffers(R"(<data>
      <item id="first" type="segmented_offer" level="2"><skin>a</skin><chosenOfferPack><uid>1</uid></chosenOfferPack></item>
      <item id="later" type="piggy_bank_offer" level="5"><skin>b</skin></item>
      <item id="target" type="segmented_offer" sub_type="once" targetOnly="true"><skin>c &amp; d</skin></item>
    </data>)");
  }

  ServerReply Ask(const std::string& form) { return Server.Handle({"POST", "/offers", form}); }

  // Returns the ids in reply order, so a comparison also checks the sequence. An item without an
  // id becomes an empty string and shows up as a mismatch instead of vanishing. The status check
  // is an EXPECT because a fatal ASSERT can't be used in a function that returns a value.
  std::vector<std::string> Offered(const std::string& form) {
    const ServerReply reply = Ask(form);
    EXPECT_EQ(reply.Status, 200) << reply.Body;
    std::vector<std::string> uids;
    for (const XmlElement& item : XmlElement::Parse(reply.Body).Children("item"))
      uids.push_back(item.Attribute("id").value_or(""));
    return uids;
  }

  // Must stay above Server, whose initializer reads its path; members are built in this order and
  // destroyed in reverse.
  TemporaryFolder Folder;
  LocalServer Server{{.DataFolder = Folder.Path(), .StaticFolder = Folder.Path()}};
};

TEST_F(OffersServerTest, ItOffersEachItemFromItsLevelOnAndTheTargetAtAnyLevel) {
  using Uids = std::vector<std::string>;
  // With no level sent, even the level 2 item is held back.
  EXPECT_EQ(Offered("id=p"), Uids{});
  EXPECT_EQ(Offered("id=p&consumables=%7B%22level%22%3A2%7D"), Uids{"first"});
  EXPECT_EQ(Offered("id=p&consumables=%7B%22level%22%3A7%7D"), (Uids{"first", "later"}));
  // Level 1 is below both other items, so only the named target comes back.
  EXPECT_EQ(Offered("id=p&consumables=%7B%22level%22%3A1%7D&targetOfferId=target"), Uids{"target"});
  // The lists decode to ["first"] and ["later",3]. The stray number must not make the request
  // fail, since Offered also expects status 200.
  EXPECT_EQ(Offered("id=p&consumables=%7B%22level%22%3A7%7D&completeOffers=%5B%22first%22%5D"
                    "&skippedOffers=%5B%22later%22%2C3%5D"),
            Uids{});

  // The server's own attributes stay at home; the rest arrives as the catalogue has it.
  const XmlElement target = XmlElement::Parse(Ask("id=p&targetOfferId=target").Body).Child("item").value();
  EXPECT_FALSE(target.Attribute("targetOnly"));
  EXPECT_EQ(target.Attribute("sub_type"), "once");
  // The catalogue holds the ampersand escaped; escaping it twice on the way out would give "c
  // &amp; d" here.
  EXPECT_EQ(target.Child("skin")->InnerText(), "c & d");
  const XmlElement first = XmlElement::Parse(Ask("id=p&consumables=%7B%22level%22%3A2%7D").Body).Child("item").value();
  EXPECT_FALSE(first.Attribute("level"));
  EXPECT_EQ(first.Child("chosenOfferPack")->Child("uid")->InnerText(), "1");
}

TEST_F(OffersServerTest, ItRefusesARequestWithoutAPlayerOrWithListsThatAreNotJson) {
  // Decoded, these are: no player id, a bare word as a list, an object as a list, an array where
  // the consumables object belongs, and an object cut off after its brace.
  for (const char* form : {"consumables=%7B%7D", "id=p&completeOffers=first", "id=p&skippedOffers=%7B%7D",
                           "id=p&consumables=%5B%5D", "id=p&consumables=%7B"}) {
    const ServerReply reply = Ask(form);
    // Any status but 200 passes, yet the body must still be JSON with an error status.
    EXPECT_NE(reply.Status, 200) << form;
    EXPECT_EQ(Json::Parse(reply.Body)["status"], Json("error")) << form;
  }
}

// The spending range decides by "realSpent" and the whole days from "realSpentDate" to "seconds"; the bounds stay home.
TEST_F(OffersServerTest, AnItemWithASpendingRangeIsOfferedOnlyInsideIt) {
  Server.SetOffers(R"(<data>
      <item id="all" type="segmented_offer" level="1"><skin>a</skin></item>
      <item id="payers" type="cascade" level="1" realSpentMin="100" daysSincePurchaseMax="7"><skin>b</skin></item>
      <item id="small" type="segmented_offer" level="1" realSpentMax="10"><skin>c</skin></item>
    </data>)");
  using Uids = std::vector<std::string>;
  const int64_t now = 1798645510;
  const auto form = [&](int64_t spent, int64_t daysAgo) {
    // The purchase date is counted back from the same "seconds" value the request sends, so the
    // result doesn't depend on the real clock. Seven days ago is 1798645510 - 7 * 86400 =
    // 1798040710.
    return "id=p&realSpent=" + std::to_string(spent) + "&realSpentDate=" + std::to_string(now - daysAgo * 86400) +
           "&seconds=" + std::to_string(now);
  };
  // The bounds are inclusive: 100 spent 7 days ago still gets "payers" and 8 days ago doesn't,
  // while 10 spent still gets "small". An amount of 20 or 99 lies between the two ranges and
  // leaves only "all".
  const struct {
    int64_t Spent, DaysAgo;
    Uids Offered;
  } cases[] = {{0, 20000, {"all", "small"}}, {5, 3, {"all", "small"}}, {100, 1, {"all", "payers"}}, {20, 60, {"all"}},
               {100, 7, {"all", "payers"}},  {100, 8, {"all"}},        {10, 0, {"all", "small"}},   {99, 0, {"all"}}};
  for (const auto& test : cases)
    EXPECT_EQ(Offered(form(test.Spent, test.DaysAgo)), test.Offered) << test.Spent << " " << test.DaysAgo;
  // Without spending fields the player is treated as a low spender, and without a level the level
  // 1 items are still open.
  EXPECT_EQ(Offered("id=p"), (Uids{"all", "small"}));

  // For 100 spent one day ago the reply is "all", then "payers", hence index 1.
  const XmlElement payers = XmlElement::Parse(Ask(form(100, 1)).Body).Children("item").at(1);
  EXPECT_FALSE(payers.Attribute("realSpentMin") || payers.Attribute("daysSincePurchaseMax"));
  for (const char* bad : {"id=p&realSpent=-1", "id=p&realSpent=lots", "id=p&seconds=1.5"})
    EXPECT_EQ(Ask(bad).Status, 400) << bad;
}

TEST_F(OffersServerTest, TheBuiltInCatalogueStartsAtLevelTwoAndEveryItemIsReadable) {
  // Uses its own data folder, apart from the fixture's server, which is alive at the same time.
  LocalServer server{{.DataFolder = Folder.Path() + "/other", .StaticFolder = Folder.Path()}};
  const auto at = [&](int level) {
    return XmlElement::Parse(
               server.Handle({"POST", "/offers", "id=p&consumables=%7B%22level%22%3A" + std::to_string(level) + "%7D"})
                   .Body)
        .Children("item");
  };
  EXPECT_TRUE(at(1).empty());
  // Fatal on purpose: the next line indexes the first item.
  ASSERT_EQ(at(2).size(), 2u);
  EXPECT_EQ(at(2)[0].Attribute("id"), "starter_pack_2");
  std::vector<std::string> types;
  for (const XmlElement& item : at(100)) {
    EXPECT_TRUE(item.Attribute("id") && item.Attribute("type"));
    EXPECT_TRUE(item.Child("skin"));
    // Both the pack and its type are optional, so only items that have them add to the list.
    if (const auto pack = item.Child("chosenOfferPack"))
      if (const auto type = pack->Child("type")) types.push_back(type->InnerText());
  }
  EXPECT_EQ(std::count(types.begin(), types.end(), "battle_pass"), 0);
  // Pins the number of items a level 100 player sees; a change to the built-in catalogue that
  // alters it needs a new number here.
  EXPECT_EQ(at(100).size(), 13u);
}

}  // namespace
}  // namespace Tidewell
