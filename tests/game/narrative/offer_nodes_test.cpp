/*
 * Sells one offer from the local server and checks how the narrative conditions that read offers
 * answer while it runs, once a minute has passed, and after it is skipped. The fixture brings the
 * game up with a catalogue and a player state, waits for the offers provider, and then builds each
 * condition or action from JSON on the same shared data. The skip changes what the conditions
 * read, so it comes after the checks that need a running offer.
 */
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/core/session/session.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/node.h"
#include "server/local_server.h"
#include "tests/support/nodes_test.h"

namespace Tidewell {
namespace {

// One starter pack, sold from level 2, with a slot for diamonds.
constexpr char CATALOGUE[] = R"(<data>
  <item id="starter" type="segmented_offer" duration="7200"><skin>starter_pack</skin>
    <chosenOfferPack><type>slots_new</type><uid>1</uid><slots>
      <offerSlot><uid>cheap</uid><buyLimit>1</buyLimit>
        <customPrice><entry><string>diamond</string><integer>5</integer></entry></customPrice>
        <consumables><entry><string>coin</string><integer>100</integer></entry></consumables></offerSlot></slots>
    </chosenOfferPack></item></data>)";

class OfferNodesTest : public NodesTest {
protected:
  void StartWithTheStarterPack() {
    BeginGame();
    Server().Server().SetOffers(CATALOGUE);
    Server().SetPlayerState(Json::Parse(R"({"consumables": {"level": 2, "diamond": 50}})"));
    RunUntilLaunched();
    // A launched game is not taken to have its offers yet, so the provider is waited for by
    // itself; the steps after it give the offer frames in which to start.
    RunUntil([] { return Session::Provider::Get<IOffersProvider>()->IsReady(); });
    Step(5);
  }

  bool Check(const std::string& json) {
    // The condition is built anew for each check, so no answer is carried over from an earlier
    // one.
    const auto condition = Make<BaseCondition>(json);
    NodeExtensions::Initialize(condition, Data);
    return Await(condition->Check(true)).Result;
  }

  void Run(const std::string& json) {
    const auto action = Make<IAction>(json);
    NodeExtensions::Initialize(action, Data);
    action->Run();
    Step(5);
  }
};

TEST_F(OfferNodesTest, TheConditionsReadTheRunningOfferAndASkipEndsIt) {
  StartWithTheStarterPack();
  struct Case {
    const char* Json;
    bool Met;
  };
  const Case running[] = {
      {R"({"$type": "OfferStateCondition", "_offerUid": "starter", "_states": ["Started"]})", true},
      {R"({"$type": "OfferStateCondition", "_offerUid": "starter", "_states": ["Completed", "Skipped"]})", false},
      {R"({"$type": "OfferStateCondition", "_offerUid": "nothing", "_states": ["Started"]})", false},
      {R"({"$type": "OfferValidCondition", "_offerUid": "starter"})", true},
      {R"({"$type": "OfferValidCondition", "_offerUid": "nothing"})", false},
      {R"({"$type": "OfferStartTimesCondition", "_offerUid": "starter"})", true},
      {R"({"$type": "OfferStartTimesCondition", "_offerUid": "nothing"})", false},
      {R"({"$type": "SingleOfferCondition", "_inAllLocations": true})", false},
      {R"({"$type": "OfferTimeSinceStartCondition", "_offerUid": "starter", "_timeSinceStart": "1m"})", false},
  };
  for (const Case& c : running) EXPECT_EQ(Check(c.Json), c.Met) << c.Json;
  // An offer that the server never sold is named in the log.
  EXPECT_GT(TakeErrors("Couldn't find offer with such uid: nothing"), 0);

  // One second past the minute that the condition asks for. The same condition was false in the
  // table above, a few frames after the start.
  RunFor(61s);
  EXPECT_TRUE(Check(R"({"$type": "OfferTimeSinceStartCondition", "_offerUid": "starter", "_timeSinceStart": "1m"})"));

  Run(R"({"$type": "SkipOfferAction", "_offerUid": "starter"})");
  EXPECT_TRUE(Check(R"({"$type": "OfferStateCondition", "_offerUid": "starter", "_states": ["Skipped"]})"));
  // This answer was false while the starter pack ran; skipping the pack turns it.
  EXPECT_TRUE(Check(R"({"$type": "SingleOfferCondition", "_inAllLocations": true})"));
}

}  // namespace
}  // namespace Tidewell
