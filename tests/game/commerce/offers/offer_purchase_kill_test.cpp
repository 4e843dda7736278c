#include "engine/mobile/purchase_store.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/segmented/segmented_offer.h"
#include "game/core/session/session.h"
#include "server/local_server.h"
#include "tests/support/killed_copy.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A starter pack of one slot through the store.
constexpr char CATALOGUE[] = R"(<data><item id="kill_pack" type="segmented_offer" duration="86400">
  <skin>starter_pack</skin><chosenOfferPack><type>slots_new</type><uid>5</uid><slots><offerSlot><uid>store</uid>
  <realProductID>offer_slot_small</realProductID><buyLimit>1</buyLimit>
  <consumables><entry><string>diamond</string><integer>80</integer></entry></consumables></offerSlot></slots>
  </chosenOfferPack></item></data>)";

// A copy of the game is killed at some frame between the press on the slot and the end of its journal; the next start
// must hold the slot's goods once, and the slot bought, when the store took the payment, and neither otherwise. Killed
// on the box, the goods are owed and the slot bought already.
class OfferPurchaseKillTest : public ProfileTest, public testing::WithParamInterface<int> {
protected:
  static constexpr int STARTING_DIAMONDS = 50;
  static constexpr int SLOT = 80;

  // The game with the pack on offer, its record on the server.
  Ref<SegmentedOffer> StartWithThePack() {
    BeginGame();
    Server().SetPlayerState(
        Json::Parse(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 2, "diamond": 50}})"));
    Server().Server().SetOffers(CATALOGUE);
    RunUntilLaunched();
    const auto offers = Session::Provider::Get<IOffersProvider>();
    RunUntil([&] { return offers->IsReady() && offers->Offers().contains("kill_pack"); });
    RunFor(5s);
    return Cast<SegmentedOffer>(offers->Offers().at("kill_pack"));
  }

  // Runs in the copy.
  void BuyFor(int frames) {
    const auto pack = StartWithThePack();
    PurchaseStore::ScriptNextAnswer(StoreAnswer::Buy);
    pack->TryPurchaseSlot("store").Forget();
    for (int frame = 0; frame < frames; ++frame) {
      Step();
      if (frame % 30 == 29) TryPickUp();
    }
  }

  static void TryPickUp() { TapIfShown("GiveRewardsFromBoxPopupModel"); }

  // The diamonds the player has, with those a box left unpicked at the kill owes: the start lists them as still the
  // player's, to be paid at that list's Collect.
  static int Held(const Json& state) {
    const Json& owed = state["custom"]["onStartLevelupDrop"]["diamond"];
    return state["consumables"]["diamond"].As<int>() + (owed.IsNull() ? 0 : owed.As<int>());
  }

  static Json SlotRecord(const Json& state) {
    for (const char* group : {"started", "complete"})
      if (const Json& slot = state["offers"][group]["kill_pack"]["slots"]["store"]; !slot.IsNull()) return slot;
    return Json();
  }
};

// Quit while the store has not yet confirmed the slot: the end of the session ends the wait quietly, and the next
// start, where the store confirms the payment, grants the slot once.
TEST_F(OfferPurchaseKillTest, AQuitWhileTheStoreConfirmsASlotGrantsItAtTheNextStart) {
  const auto pack = StartWithThePack();
  PurchaseStore::ScriptNextAnswer(StoreAnswer::Hold);
  const Task<bool> purchase = pack->TryPurchaseSlot("store");
  RunFor(1s);
  ASSERT_FALSE(purchase.IsDone());
  StopGame();

  RestartEngine();
  StartGame();
  for (int second = 0; second < 25; ++second) {
    RunFor(1s);
    TryPickUp();
  }
  const Json state = SavedState();
  EXPECT_EQ(state["purchases"].Size(), 1u);
  EXPECT_EQ(state["consumables"]["diamond"].As<int>(), STARTING_DIAMONDS + SLOT);
  EXPECT_EQ(SlotRecord(state)["buyCount"].As<int>(), 1);
  EXPECT_TRUE(PurchaseStore::Unfinished().empty());
}

TEST_P(OfferPurchaseKillTest, TheSlotsGoodsAreThereOnceWhenPaidAndNeverOtherwise) {
  const int frames = GetParam() * 60;
  ASSERT_TRUE(PlayInACopyAndKillIt([&] { BuyFor(frames); }));

  RestartEngine();
  StartGame();
  // A purchase that the store delivers again is granted through the reward box, which the player picks up.
  for (int second = 0; second < 25; ++second) {
    RunFor(1s);
    TryPickUp();
  }
  const Json state = SavedState();
  const bool paid = state["purchases"].Size() == 1;
  EXPECT_EQ(Held(state), STARTING_DIAMONDS + (paid ? SLOT : 0)) << "after " << frames;
  EXPECT_EQ(SlotRecord(state)["buyCount"].As<int>(), paid ? 1 : 0) << "after " << frames;
  EXPECT_TRUE(PurchaseStore::Unfinished().empty());

  RestartGame();
  RunFor(10s);
  EXPECT_EQ(Held(SavedState()), STARTING_DIAMONDS + (paid ? SLOT : 0));
}

INSTANTIATE_TEST_SUITE_P(AtTenMoments, OfferPurchaseKillTest, testing::Range(0, 10));

}  // namespace
}  // namespace Tidewell
