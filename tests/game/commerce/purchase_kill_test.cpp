#include "base/bytes/files.h"
#include "base/text/format.h"
#include "engine/device/platform.h"
#include "engine/mobile/purchase_store.h"
#include "engine/storage/preferences.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/commerce/bank/configs/bank_items_config.h"
#include "game/commerce/bank/provider/i_bank_provider.h"
#include "game/core/global/global_constants.h"
#include "game/core/session/session.h"
#include "game/profile/state/state_model.h"
#include "tests/support/killed_copy.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A copy of the game is killed at some frame between the tap on a pack and the end of its journal; the next start
// must hold the pack once when the store took the payment, and not at all otherwise.
class PurchaseKillTest : public ProfileTest, public testing::WithParamInterface<int> {
protected:
  static constexpr int STARTING_DIAMONDS = 50;
  static constexpr int PACK = 20;

  // Runs in the copy.
  void BuyFor(int frames) {
    StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 1, "diamond": 50}})");
    const auto bank = Await(Session::Provider::RunAndGet<IBankProvider>());
    const auto pack = bank->GetCurrencyItemsInfo("diamond")->TryGetItem("diamonds_pouch");
    // The player answers Buy on the store's sheet, which opens in the next frame.
    Cast<RecordingDesktop>(Platform::Desktop())->Answers.push_back(0);
    BuyBankItemCommand{.CommodityUid = "diamond", .BankItem = pack}.Execute().Forget();
    for (int frame = 0; frame < frames; ++frame) {
      Step();
      // Picks the pack up as soon as it shows, as a player would.
      if (frame % 30 == 29) TryPickUp();
    }
  }

  static void TryPickUp() { TapIfShown("BankBoughtItemPopupModel"); }

  // The diamonds the player has, with those a pack left unpicked at the kill owes: the start lists them as still the
  // player's, to be paid at that list's Collect.
  static int Held(const Json& state) {
    const Json& owed = state["custom"]["onStartLevelupDrop"]["diamond"];
    return state["consumables"]["diamond"].As<int>() + (owed.IsNull() ? 0 : owed.As<int>());
  }
};

TEST_P(PurchaseKillTest, ThePackIsThereOnceWhenPaidAndNeverOtherwise) {
  // Spread over the confirmation, the grant, its write and the finish, some 12 seconds of frames.
  const int frames = GetParam() * 37 - (GetParam() > 0 ? 36 : 0);
  ASSERT_TRUE(PlayInACopyAndKillIt([&] { BuyFor(frames); }));

  RestartEngine();
  StartGame();
  RunFor(20s);
  const Json state = SavedState();
  const bool paid = state["purchases"].Size() == 1;
  EXPECT_EQ(Held(state), STARTING_DIAMONDS + (paid ? PACK : 0)) << "after " << frames;
  EXPECT_EQ(state.Get<int>("realSpentTimes"), paid ? 1 : 0);
  EXPECT_TRUE(PurchaseStore::Unfinished().empty());

  RestartGame();
  RunFor(10s);
  EXPECT_EQ(Held(SavedState()), STARTING_DIAMONDS + (paid ? PACK : 0));
}

INSTANTIATE_TEST_SUITE_P(AtTwentyMoments, PurchaseKillTest, testing::Range(0, 20));

// The store delivers a payment again whose id the state already holds, as the statistics of the purchase write it
// before its grant. Killed after the grant had reached the server and the record was dropped, only the finish is left;
// killed before the record was marked verified, the record, which names the payment, grants the goods. A record of
// another purchase of the same pack, paid or not, is told apart by its transaction: each payment is granted once, and
// a record that never heard the store's answer waits for its own.
class PaymentFinishTest : public ProfileTest {};

TEST_F(PaymentFinishTest, EachPaymentIsGrantedOnceByTheRecordThatNamesItsTransaction) {
  struct Case {
    const char* name;
    std::optional<std::string> record;  // The transaction that the record left names; empty for none.
    bool secondPaid;                    // The store holds a second payment of the pack, which the state lacks.
    int diamonds;
    bool recordKept;
  };
  const Case cases[] = {
      {"record dropped", std::nullopt, false, 70, false},
      {"record of the payment left", "paid", false, 90, false},
      {"record of a second payment left", "second", true, 90, false},
      {"record of a purchase the store never answered", "", false, 70, true},
  };
  const std::string storeId = Format("{}.diamonds.tier1", Global::APPLICATION_IDENTIFIER);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    RestartEngine();
    std::string transactions = Format(R"({{"id": "paid", "storeId": "{}", "state": "purchased", "time": 1}})", storeId);
    if (test.secondPaid)
      transactions += Format(R"(, {{"id": "second", "storeId": "{}", "state": "purchased", "time": 2}})", storeId);
    WriteFileAtomically(DataFolder() + "/store_journal.json", R"({"transactions": [)" + transactions + "]}");
    if (test.record) {
      const std::string named = test.record->empty() ? "" : Format(R"(, "transactionId": "{}")", *test.record);
      Preferences::SetString("PurchaseRestoreService.StoredRecord",
                             R"({"id": "r1", "productId": "diamonds_tier1", "battlePassPremium": false,
                             "sourceActionName": "bank", "sourceObjectName": "diamonds_pouch", "offerUid": "",
                             "offerSlotUid": "", "verified": false, "consumables": {"diamond": 20})" +
                                 named + "}");
    }
    StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 1, "diamond": 70},
      "purchases": {"paid": "diamonds_tier1"}, "realSpentTimes": 1})");
    RunFor(20s);
    const Json state = SavedState();
    EXPECT_EQ(state["consumables"]["diamond"].As<int>(), test.diamonds);
    EXPECT_EQ(state.Get<int>("realSpentTimes"), test.secondPaid ? 2 : 1);
    EXPECT_TRUE(PurchaseStore::Unfinished().empty());
    EXPECT_EQ(Preferences::HasKey("PurchaseRestoreService.StoredRecord"), test.recordKept);
    StopGame();
  }
}

}  // namespace
}  // namespace Tidewell
