#include <gtest/gtest.h>

#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/events/decoration/decoration_configs.h"
#include "game/events/decoration/decoration_location_logic_provider.h"
#include "game/events/decoration/decoration_narrative.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"
#include "game/ui/ui_messages.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

TEST(DecorationPhasesTest, StyleStateIdsCountFromOne) {
  EXPECT_EQ(DecorationEventUtility::GetStateIdByIndex(0), "state_1");
  EXPECT_EQ(DecorationEventUtility::GetStateIdByIndex(9), "state_10");
  EXPECT_EQ(CurrentRewardPhaseOf({}), nullptr);
}

// The bar's own phases over its stars: (10, 40), (40, 70), (70, 90) and (90, 90).
class DecorationLogicTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    const auto phase = [](int start, int goal, const char* reward) {
      return std::string(
                 R"({ "_boxTitleLocalizationKey": "box", "_boxAnimationName": "box_blue_active", "_startPhaseTokens": )") +
             std::to_string(start) + R"(, "_needTokensForComplete": )" + std::to_string(goal) +
             R"(, "_rewards": [{ "_config": "Consumables/)" + reward + R"(", "_count": 5 }] })";
    };
    SetContent(
        "test/Decoration/test_phases.json",
        R"({ "$type": "DecorationEventPhasesConfig", "_keyConsumableConfig": "Consumables/decoration_star", "_phases": [)" +
            phase(10, 40, "coin") + "," + phase(40, 70, "diamond") + "," + phase(70, 90, "coin") + "," +
            phase(90, 90, "diamond") + "] }");
    StartGame();
    _phases = Await(LoadConfigCommand<DecorationEventPhasesConfig>("Decoration/test_phases").Execute());
    _logic = New<DecorationLocationLogicProvider>();
    _logic->SetConfigs(nullptr, _phases, "ruin");
    _boxes = Message::Ui::Element::Shown::Subscribe([this](const Message::Ui::Element::Shown& shown) {
      if (Is<GiveRewardsFromBoxPopupModel>(shown.ElementModel)) {
        ++Boxes;
        _box = shown.ElementModel;
      }
    });
  }

  int IndexOf(const DecorationEventPhase* phase) const {
    const auto& list = _phases->PhaseList();
    for (size_t index = 0; index < list.size(); ++index)
      if (&list[index] == phase) return static_cast<int>(index);
    return -1;
  }

  void Stars(int count) {
    SetCount("decoration_star", count);
    RunFor(100ms);
  }

  // What the closing of a keeper's dialog does; the player then closes the box, if one came.
  void DialogCloses() {
    _logic->CheckPhase();
    RunFor(2s);
    if (const auto box = std::exchange(_box, nullptr)) {
      HideElementCommand(box).Execute().Forget();
      RunFor(2s);
    }
  }

  int Boxes = 0;
  Ref<DecorationEventPhasesConfig> _phases;
  Ref<DecorationLocationLogicProvider> _logic;
  Subscription _boxes;
  Ref<IUiElementModel> _box;
};

TEST_F(DecorationLogicTest, EachCountHasItsStatusesAndTheLastPhaseStandsWhenNoneRuns) {
  using enum DecorationEventPhaseStatus;
  const struct {
    int Stars;
    std::vector<DecorationEventPhaseStatus> Statuses;
    int Current;
  } cases[] = {
      {0, {Locked, Locked, Locked, Locked}, 3},  // Below every start.
      {10, {InProgress, Locked, Locked, Locked}, 0},
      {40, {Completed, InProgress, Locked, Locked}, 1},
      {70, {Completed, Completed, InProgress, Locked}, 2},
      {90, {Completed, Completed, Completed, Completed}, 3},  // A phase that starts at its goal is complete at once.
  };
  for (const auto& each : cases) {
    const auto phases = _phases->PhasesFor(each.Stars);
    std::vector<DecorationEventPhaseStatus> statuses;
    for (const auto& phase : phases) statuses.push_back(phase.Status);
    EXPECT_EQ(statuses, each.Statuses) << each.Stars;
    EXPECT_EQ(IndexOf(CurrentRewardPhaseOf(phases)), each.Current) << each.Stars;
  }
}

// Each box once as the stars rise; nothing for the phase that was current at the start; two phases passed between
// two dialogs give one box, that of the phase current at the second.
TEST_F(DecorationLogicTest, ABoxComesOnceForEachPhaseThatBecomesCurrentAtADialogsClose) {
  DialogCloses();
  EXPECT_EQ(Boxes, 0) << "the phase current at the start pays nothing";
  Stars(10);
  DialogCloses();
  EXPECT_EQ(Boxes, 1);
  DialogCloses();
  EXPECT_EQ(Boxes, 1) << "a second dialog in the same phase pays nothing";
  Stars(70);
  DialogCloses();
  EXPECT_EQ(Boxes, 2) << "two phases passed at once give one box";
  EXPECT_EQ(IndexOf(_logic->GetCurrentRewardPhase()), 2);
  Stars(90);
  DialogCloses();
  EXPECT_EQ(Boxes, 3);
  DialogCloses();
  EXPECT_EQ(Boxes, 3) << "once the last phase is current no box follows";
}

// The box's goods, once it is opened, are heard as a change of the counts, as every grant is: the quests, the season's
// tasks and the storages follow them.
TEST_F(DecorationLogicTest, TheOpenedBoxsGoodsAreHeard) {
  Stars(10);
  std::vector<std::pair<std::string, int>> heard;
  const auto listening =
      Message::Other::UpdateConsumables::Subscribe([&heard](const Message::Other::UpdateConsumables& message) {
        for (const auto& change : message.Consumables)
          if (change.Config) heard.emplace_back(change.Config->Uid(), change.CurrentCount - change.PreviousCount);
      });
  const int coins = Count("coin");
  _logic->CheckPhase();
  RunFor(2s);
  const auto box = As<GiveRewardsFromBoxPopupModel>(_box);
  ASSERT_TRUE(box && box->PickUpCompletionSource);
  box->PickUpCompletionSource->Complete();
  RunFor(2s);
  EXPECT_EQ(Count("coin"), coins + 5);
  EXPECT_TRUE(std::ranges::find(heard, std::pair<std::string, int>("coin", 5)) != heard.end());
}

// A dialog of the bar shows and hides; its hide releases the cut-scene, even when no dialog was shown.
TEST_F(DecorationLogicTest, TheDialogsProviderFollowsTheBarsDialogsAndReleasesTheCutScene) {
  const auto dialogs = Session::Provider::Get<IDecorationEventDialogsProvider>();
  int released = 0;
  const auto counting = Message::Other::Event::Subscribe([&released](const Message::Other::Event& event) {
    if (event.EventName == DecorationEventDialogsProvider::REMOVE_REASON) ++released;
  });
  Message::Other::Event::Publish(DecorationEventDialogsProvider::DIALOG_SHOWED);
  Message::Other::Event::Publish(DecorationEventDialogsProvider::DIALOG_SHOWED);
  EXPECT_TRUE(dialogs->DialogShowed());
  Message::Other::Event::Publish(DecorationEventDialogsProvider::DIALOG_HIDED);
  EXPECT_FALSE(dialogs->DialogShowed());
  EXPECT_EQ(released, 1);
  Message::Other::Event::Publish(DecorationEventDialogsProvider::DIALOG_HIDED);
  EXPECT_EQ(released, 2);
  Message::Other::Event::Publish("Something.ELSE");
  EXPECT_EQ(released, 2);
}

}  // namespace
}  // namespace Tidewell
