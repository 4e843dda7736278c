/*
 * Plays the daily gift boat's cups game from a stored visit, by tapping through its popups, and
 * checks the desk's state texts and the price rule directly on the model. A prize moves in two
 * steps: the opened cup first makes it a pending reward, and only collecting it raises the
 * player's own count. The popup tests therefore compare Pending with Count before and after each
 * close. Each test must start the game with a state first, since the models are looked up from the
 * running game.
 */
#include <gtest/gtest.h>

#include "game/core/messages/other_messages.h"
#include "game/cups/daily_boat_messages.h"
#include "game/cups/thimbles_config.h"
#include "game/cups/thimbles_popups.h"
#include "game/profile/locations/daily_gift_model.h"
#include "game/profile/locations/thimbles_desk_state_converter.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/player/consumables_collection_model.h"
#include "game/profile/player/custom_model.h"
#include "game/services/content/commands/load_commands.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// The cups game of the daily gift boat, played through its popup on a stored visit.
class CupsGameTest : public ItemsTest {
protected:
  // Nine cups, the real diamond under the sixth, waiting for a tap.
  static std::string StoredVisit(const std::string& state, int tries, int freeShuffles, const std::string& extra = {}) {
    std::string items;
    const char* uids[] = {"wheat", "corn", "egg", "bread", "milk", "diamond", "plank", "carrot", "booster_speedup"};
    // Each cup becomes a row such as ["diamond",5,1,true]; the third entry is 1 for index 5 alone
    // and 0 for the rest.
    for (int index = 0; index < 9; ++index) {
      if (index) items += ",";
      items +=
          "[\"" + std::string(uids[index]) + "\"," + std::to_string(index) + "," + (index == 5 ? "1" : "0") + ",true]";
    }
    // The arguments are pasted in as they are, so extra must begin with a comma to follow the last
    // member, and an empty one adds nothing.
    return R"({ "locations": { "town": { "state": "started", "daily_gift": { "state": ")" + state + R"(", "items": [)" +
           items + R"(], "tries": )" + std::to_string(tries) + R"(, "freeShuffles": )" + std::to_string(freeShuffles) +
           R"(, "usePriorities": true, "arrivingTimeOffset": 0)" + extra +
           R"( } } }, "consumables": { "level": 4, "coin": 100, "diamond": 10, "barn_capacity": 75, "silo_capacity": 100 } })";
  }

  static Ref<IDailyGiftModel> DailyGift() { return Model<IDailyGiftModel>(); }
  // A missing entry reads as 0, so a reward never owed and one already paid out look the same.
  static int Pending(const std::string& uid) { return Model<ICustomModel>()->Rewards()->TryGetCount(uid).value_or(0); }
  Ref<IThimblesConfig> Cups() { return Await(LoadConfigCommand<IThimblesConfig>("Cups/daily_gift").Execute()); }
};

TEST_F(CupsGameTest, TheDeskStateIsStoredAsItsTextAndAnythingElseReadsAsIdle) {
  StartWithState(R"({ "locations": { "town": { "state": "started" } } })");
  for (const auto& [text, state] : std::vector<std::pair<std::string, ThimblesDeskState>>{
           {"idle", ThimblesDeskState::Idle}, {"wait", ThimblesDeskState::Wait}, {"away", ThimblesDeskState::Away}}) {
    EXPECT_EQ(ThimblesDeskStateConverter::ToEnum(text), state);
    EXPECT_EQ(ThimblesDeskStateConverter::ToString(state), text);
  }
  EXPECT_EQ(ThimblesDeskStateConverter::ToEnum("sunk"), ThimblesDeskState::Idle);
  // Initial has no text of its own and is written as "idle", so it would come back as Idle.
  EXPECT_EQ(ThimblesDeskStateConverter::ToString(ThimblesDeskState::Initial), "idle");
  // One error comes from "sunk" and one from Initial; the three matching pairs log none.
  EXPECT_EQ(TakeErrors("Unknown argument"), 2);
}

TEST_F(CupsGameTest, ThePriceRisesWithTheTriesUpToItsCapAndAFreeGameCostsNothing) {
  StartWithState(R"({ "locations": { "town": { "state": "started" } } })");
  const auto config = Cups();
  struct Case {
    uint32_t Tries;
    int FreeShuffles;
    int Price;
    bool Over;
  };
  // Without a free shuffle the price equals the tries up to 4, so 6 tries still cost 4, and from 4
  // tries on the game is over. One free shuffle makes the price 0 and keeps the game open even at
  // 6 tries.
  for (const Case& entry : std::vector<Case>{{0, 1, 0, false},
                                             {1, 0, 1, false},
                                             {2, 0, 2, false},
                                             {3, 0, 3, false},
                                             {4, 0, 4, true},
                                             {4, 1, 0, false},
                                             {6, 0, 4, true},
                                             {6, 1, 0, false}}) {
    // The checks below follow without a wait, so the update has to take effect within Execute.
    UpdateModelCommand<IDailyGiftModel>([&](Ref<IDailyGiftModel> model) {
      model->SetTries(entry.Tries);
      model->SetFreeShuffles(entry.FreeShuffles);
    })
        .Execute()
        .Forget();
    EXPECT_EQ(ThimblesPopupUtility::GetPrice(*DailyGift(), *config), entry.Price) << entry.Tries;
    EXPECT_EQ(ThimblesPopupUtility::IsGameOver(*DailyGift(), *config), entry.Over) << entry.Tries;
  }
}

TEST_F(CupsGameTest, AnyCoveredCupOpensTheRealDiamondWhichWinsAFreeGameAndIsPaidOnceAtTheClose) {
  StartWithState(StoredVisit("wait", 1, 0));
  int opened = 0;
  const auto subscription = Message::DailyBoat::CupOpened::Subscribe(
      [&](const Message::DailyBoat::CupOpened& message) { opened = static_cast<int>(message.ShufflesCount); });
  Player::Tap("item:daily_boat");
  Player::Expect("ThimblesPopupModel");
  Player::Wait(1s);
  // Cup0 was stored with wheat, yet the diamond from index 5 is what becomes owed: the place
  // tapped does not decide the prize.
  Player::Tap("Cup0");
  Player::Expect("ThimblesRewardPopupModel");
  // The stored visit had 1 try, and this open adds the second.
  EXPECT_EQ(opened, 2) << "the try count after the open";
  EXPECT_EQ(Pending("diamond"), 1) << "owed while the prize popup shows";
  EXPECT_EQ(DailyGift()->FreeShuffles(), 1);
  EXPECT_EQ(Count("diamond"), 10);
  const auto stored = DailyGift()->Items();
  ASSERT_EQ(stored.size(), 9u);
  // The opened cup stays in the list with its uid emptied, so there are still nine entries and
  // exactly one is blank.
  EXPECT_EQ(std::ranges::count_if(stored, [](const auto& item) { return item.ConsumableUid.empty(); }), 1);

  Player::Tap("ThimblesRewardPopupModel/Close");
  Player::ExpectNo("ThimblesRewardPopupModel");
  // Gives the payment time to land before the counts are read.
  RunFor(2s);
  EXPECT_EQ(Count("diamond"), 11);
  EXPECT_EQ(Pending("diamond"), 0);
  // Closing the prize adds no further try.
  EXPECT_EQ(DailyGift()->Tries(), 2u);
  Player::Expect("ThimblesPopupModel");
}

TEST_F(CupsGameTest, AJackpotThatWinsItsRollTakesEveryCupLeftAndSendsTheBoatAway) {
  // The last visit of the jackpot's window without a win: its chance is 1.
  StartWithState(StoredVisit("wait", 0, 0, R"(, "jackPotTries": 12, "jackPotSuccesses": 0)"));
  // Swaps the egg at index 2 for booster_max_energy. The list is edited as a copy and set back
  // whole, and the update is awaited so that the popup opens on the changed cups.
  Await(UpdateModelCommand<IDailyGiftModel>([](Ref<IDailyGiftModel> model) {
          auto items = model->Items();
          items.at(2) = {.ConsumableUid = "booster_max_energy"};
          model->SetItems(items);
        }).Execute());
  int won = 0;
  // Adds up the matching events instead of noting that one came, so a win announced twice would
  // fail the check for 1 below.
  const auto subscription = Message::Other::Event::Subscribe(
      [&](const Message::Other::Event& event) { won += event.EventName == "TownEvent.JACKPOT_WON"; });
  Player::Tap("item:daily_boat");
  Player::Expect("ThimblesPopupModel");
  Player::Wait(1s);
  Player::Tap("Cup7");
  Player::Expect("ThimblesRewardPopupModel");
  EXPECT_EQ(Pending("diamond"), 1);
  // Wheat is owed besides the diamond from a single tap, because the jackpot takes the remaining
  // cups too.
  EXPECT_EQ(Pending("wheat"), 1);
  // The boat is already away while the prize popup is open, before anything is collected.
  EXPECT_EQ(DailyGift()->State(), ThimblesDeskState::Away);

  Player::Tap("ThimblesRewardPopupModel/Close");
  Player::ExpectNo("ThimblesPopupModel");
  RunFor(3s);
  EXPECT_EQ(won, 1);
  EXPECT_EQ(Count("diamond"), 11) << "one diamond, without a free game";
  // A diamond won by an ordinary open brings a free game; one taken with the jackpot does not.
  EXPECT_EQ(DailyGift()->FreeShuffles(), 0);
  EXPECT_EQ(DailyGift()->JackpotSuccesses(), 1);
  EXPECT_EQ(Pending("wheat"), 0);
  EXPECT_EQ(DailyGift()->State(), ThimblesDeskState::Away);
}

TEST_F(CupsGameTest, APrizeLeftOnItsPopupOrInTheMomentBeforeItArrivesAtTheNextEntryOnce) {
  StartWithState(StoredVisit("wait", 1, 0));
  Player::Tap("item:daily_boat");
  Player::Expect("ThimblesPopupModel");
  Player::Wait(1s);
  Player::Tap("Cup3");
  Player::Wait(200ms);  // Lifted, but its prize popup has not come yet.
  // Closes the game in the gap between the tap and the prize popup, when the reward is owed but
  // has not been shown.
  Player::Tap("ThimblesPopupModel/Close");
  Player::ExpectNo("ThimblesPopupModel");
  RunFor(2s);
  EXPECT_EQ(Pending("diamond"), 1) << "the tap used up the game, so its prize stays owed";
  EXPECT_EQ(Count("diamond"), 10);
  // The restart shows that the debt is part of the saved game and does not live in the popup
  // alone.
  SaveAndRestart();
  RunFor(3s);
  Player::Expect("\"Still yours\"");
  Player::Tap("\"Collect\"");
  RunFor(3s);
  EXPECT_EQ(Count("diamond"), 11);
  EXPECT_EQ(Pending("diamond"), 0);
  // A second restart checks that collecting also cleared the saved debt; otherwise the diamond
  // could be paid again and the count would reach 12.
  SaveAndRestart();
  RunFor(3s);
  EXPECT_EQ(Count("diamond"), 11);
}

}  // namespace
}  // namespace Tidewell
