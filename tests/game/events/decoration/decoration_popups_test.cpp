#include <gtest/gtest.h>

#include "engine/canvas/controls/slider.h"
#include "engine/canvas/graphics/image.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/events/decoration/decoration_configs.h"
#include "game/events/decoration/decoration_ui_models.h"
#include "game/services/content/commands/load_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// A card of the bar's rewards for a box of 25 coins and 25 diamonds, whose goal is 10 stars.
class DecorationRewardsCardTest : public ProfileTest {
protected:
  void SetUp() override {
    ProfileTest::SetUp();
    SetContent("test/Decoration/card_phases.json", R"({ "$type": "DecorationEventPhasesConfig",
      "_keyConsumableConfig": "Consumables/decoration_star", "_phases": [{ "_boxTitleLocalizationKey": "box",
        "_giftIcon": "emoji:🎁", "_startPhaseTokens": 0, "_needTokensForComplete": 10,
        "_rewards": [{ "_config": "Consumables/coin", "_count": 25 }, { "_config": "Consumables/diamond", "_count": 25 }] }] })");
    // The bar's template set off its place, as a template may well stand where it was drawn.
    SetContent("test/Decoration/OffsetBar.json", R"({ "base": "Decoration/ProgressBar", "position": [40, 30] })");
    SetContent("test/Decoration/OffsetCard.json", R"({ "base": "Decoration/PhaseCardDiamond", "components": [
      { "$type": "RewardForPhaseWithDiamondElement", "_rewardProgressBarPrefab": "Decoration/OffsetBar" }] })");
    StartGame();
  }

  Ref<SceneObject> ShowCard(DecorationEventPhaseStatus status) {
    const auto phases = Await(LoadConfigCommand<DecorationEventPhasesConfig>("Decoration/card_phases").Execute());
    const DecorationEventPhase& phase = phases->PhaseList().front();
    auto model = New<RewardForPhaseElementModel>();
    model->Status = status;
    model->NeedTokens = phase.NeedTokensForComplete();
    model->Rewards = phase.Rewards();
    model->GiftIcon = _gift = phase.GiftIcon();
    Await(ShowElementCommand(model, false, AssetReference::FromAddress("Decoration/OffsetCard")).Execute());
    RunFor(1s);
    return Session::Service::Get<IUiService>()->ElementsModule()->TryGetHandler(model)->View()->GetSceneObject();
  }

  static Ref<TextLabel> Count(const Ref<SceneObject>& container) {
    return container->Children().front()->Find("Count")->GetComponent<TextLabel>();
  }

  Ref<Sprite> _gift;
};

// The box in progress has its bar where the card places it, filled to the stars' share, with the box's gift at its
// end; the diamonds read their bare number in a colour of their own beside the coins' "x25".
TEST_F(DecorationRewardsCardTest, TheBoxInProgressFillsItsBarAndSetsItsDiamondsApart) {
  SetCount("decoration_star", 7);
  const auto card = ShowCard(DecorationEventPhaseStatus::InProgress);
  ASSERT_EQ(card->Find("Progress")->Children().size(), 1u);
  const auto bar = card->Find("Progress")->Children().front();
  EXPECT_EQ(bar->LocalPosition(), Vector3(0, 0, 0));
  EXPECT_EQ(bar->Find("Text")->GetComponent<TextLabel>()->Text(), "7/10");
  ASSERT_TRUE(bar->GetComponent<Slider>());
  EXPECT_FLOAT_EQ(bar->GetComponent<Slider>()->Value(), 0.7f);
  ASSERT_TRUE(bar->Find("Gift"));
  EXPECT_EQ(bar->Find("Gift")->GetComponent<Image>()->ShownSprite(), _gift);

  const auto coins = Count(card->Find("Rewards"));
  const auto diamonds = Count(card->Find("Diamonds"));
  EXPECT_EQ(coins->Text(), "x25");
  EXPECT_EQ(diamonds->Text(), "25");
  EXPECT_NE(diamonds->GetColor(), coins->GetColor());
}

}  // namespace
}  // namespace Tidewell
