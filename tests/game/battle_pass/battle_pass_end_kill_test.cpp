#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/game/battle_pass/battle_pass_test.h"
#include "tests/support/killed_copy.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

// A copy of the game is killed at some frame of a season's end, after the player has closed its finish popup; the next
// start must hold each free reward that waited exactly once, and the season closed.
class BattlePassEndKillTest : public BattlePassFeedTest, public testing::WithParamInterface<int> {
protected:
  static bool FinishPopupShown() {
    const auto ui = Session::Service::TryGet<IUiService>();
    return ui && ui->ElementsModule()->TryGetHandler([](const Ref<IUiElementHandler>& handler) {
      return handler->Model() && handler->Model()->TypeName() == "BattlePassFinishPopupModel";
    }) != nullptr;
  }

  // The season's end shows what waited, and gives it once the popup closes.
  void TakeTheFinishRewards() {
    RunUntil(&BattlePassEndKillTest::FinishPopupShown, 1min);
    RunFor(1s);
    Player::Tap("Take");
  }

  // Runs in the copy.
  void EndFor(int frames) {
    StartWithState(LevelSevenFarm);
    AwaitStartedSeason();
    Await(Season()->InitializeTasks(true));
    const auto corn = Await(ConsumableUtility::TryGetConsumableConfigByUid("corn"));
    Message::Contract::Collected::Publish(
        nullptr, nullptr,
        New<AttachmentContainer>(std::vector<Ref<BaseAttachment>>{New<ItemConsumableAttachment>(corn, 10)}));
    RunFor(5s);
    RestartGame(BattlePassUtility::GetExpirationInterval(*Season()) - 5s);
    bool timedOut = false;
    const Subscription timeout = Message::BattlePass::Timeout::Subscribe([&] { timedOut = true; });
    RunUntil([&] { return timedOut; });
    TakeTheFinishRewards();
    Step(frames);
  }
};

TEST_P(BattlePassEndKillTest, EachRewardThatWaitedIsGivenOnceAndTheSeasonEndsClosed) {
  ASSERT_TRUE(PlayInACopyAndKillIt([&] { EndFor(GetParam() * 2); }));

  // The copy's clock had run on past the season's end; the next start is later still.
  RestartEngine(Days(15));
  StartGame();
  // Killed before the popup closed, the season ends again at this start; killed later, no popup comes.
  RunFor(10s);
  if (FinishPopupShown()) Player::Tap("Take");
  RunFor(10s);
  const Json state = SavedState();
  EXPECT_EQ(state["battlepass"]["events"]["bp_harbour"]["closed"].As<bool>(), true) << "after " << GetParam() * 2;
  EXPECT_EQ(state["consumables"]["coin"].As<int>(), 250) << "after " << GetParam() * 2;
  EXPECT_EQ(state["consumables"]["plank"].As<int>(), 5) << "after " << GetParam() * 2;
  EXPECT_EQ(state["consumables"].Get<int>("diamond"), 0) << "no premium";
}

INSTANTIATE_TEST_SUITE_P(AtTwentyMoments, BattlePassEndKillTest, testing::Range(0, 20));

}  // namespace
}  // namespace Tidewell
