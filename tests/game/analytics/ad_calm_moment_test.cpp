#include "game/analytics/advertising/ad_calm_moment.h"

#include <algorithm>

#include "game/location/loading/location_loading_commands.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "tests/game/ui/framework/probe_element.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

class AdCalmMomentTest : public ProfileTest {
protected:
  // No lesson's arrow stands in the town.
  void StartInTown() {
    StartWithState(R"({"locations": {"town": {"state": "started"}}, "consumables": {"level": 8, "energy": 200},
        "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
        "fill_order", "quest:location_1_open_tutorial", "daily_boat_first", "stone_pier", "join_clan", "old_mine",
        "album_turtles", "album_flamingos", "album_seal", "fresh_bread", "hearty_meals", "meet_the_neighbour",
        "milk_the_cows", "churn_butter", "full_pantry"], "lastClosed": "fill_order"}})");
  }

  void AddElement(const std::string& address, const std::string& rootType) {
    SetContent("test/" + address + ".json",
               R"({ "size": [100, 100], "components": [{ "$type": "ProbeElement", "_rootType": ")" + rootType +
                   R"(", "_defaultLayer": ")" + rootType + R"(" }] })");
  }

  Ref<IUiElementHandler> Show(const std::string& address, const Ref<ProbeModel>& model) {
    const auto handler = Await(ShowElementCommand(model, false, AssetReference::FromAddress(address)).Execute());
    RunFor(1s);
    return handler;
  }

  void SetVisible(const Ref<IUiElementHandler>& handler, bool visible) {
    Await(handler->SetVisible(visible));
    RunFor(1s);
  }

  void Hide(const Ref<IUiElementHandler>& handler) {
    Await(HideElementCommand(handler).Execute());
    RunFor(1s);
  }

  // Whether the calm comes within a few seconds.
  bool Calms(const AdCalmMoment& calm) {
    for (int step = 0; step < 50 && !calm.IsCalm(); ++step) RunFor(100ms);
    return calm.IsCalm();
  }
};

// The calm hears each element come and go, and each that hides or shows again in between: a popup waiting its turn
// out of sight still holds the video off, a bubble worked in or an arrow out of sight does not.
TEST_F(AdCalmMomentTest, HearsElementsComeGoHideAndShowAgain) {
  SetContent(
      "test/Popup.json",
      R"({ "base": "Kit/Popup", "title": "button.ok", "components": [{ "$type": "ProbeElement", "$replaces": "SimpleUiElement", "_behaviour": { "$type": "SimplePopupBehaviour" } }] })");
  AddElement("Bubble", "Bubble");
  AddElement("Arrow", "Pointer");
  StartInTown();
  const auto calm = New<AdCalmMoment>();
  ASSERT_TRUE(Calms(*calm));

  struct Case {
    const char* address;
    bool isOpenedByTap;
    bool shownDisturbs;
    bool outOfSightDisturbs;
  };
  for (const auto& [address, isOpenedByTap, shownDisturbs, outOfSightDisturbs] :
       {Case{"Popup", false, true, true}, Case{"Bubble", true, true, false}, Case{"Bubble", false, false, false},
        Case{"Arrow", false, true, false}}) {
    SCOPED_TRACE(std::string(address) + (isOpenedByTap ? " opened by a tap" : ""));
    const auto model = New<ProbeModel>();
    model->IsOpenedByTap = isOpenedByTap;
    model->GivesWayToPopups = true;
    const auto handler = Show(address, model);
    EXPECT_EQ(Calms(*calm), !shownDisturbs) << "shown";
    SetVisible(handler, false);
    EXPECT_EQ(Calms(*calm), !outOfSightDisturbs) << "out of sight";
    SetVisible(handler, true);
    EXPECT_EQ(Calms(*calm), !shownDisturbs) << "shown again";
    Hide(handler);
    EXPECT_TRUE(Calms(*calm)) << "gone";
  }
}

// The loading screen is seen in every frame that its element is being made, stands or fades out, and in no other, as
// an island loads.
TEST_F(AdCalmMomentTest, TheLoadingScreenIsSeenFromItsMakingToTheEndOfItsFading) {
  StartInTown();
  const auto elements = Session::Service::Get<IUiService>()->ElementsModule();
  const HandlerTest isScreen = [](const Ref<IUiElementHandler>& handler) {
    return Is<GameLoadingUIModel>(handler->Model());
  };
  const auto load = LoadLocationCommand("location_1").Execute();
  int up = 0;
  int fading = 0;
  for (int frame = 0; frame < 3000 && (!load.IsDone() || LoadingScreenShows()); ++frame) {
    Step();
    const bool isFading = std::ranges::any_of(elements->DestroyPendingHandlers(), isScreen);
    ASSERT_EQ(LoadingScreenShows(), elements->HasHandler(isScreen) || isFading) << "frame " << frame;
    up += LoadingScreenShows() ? 1 : 0;
    fading += isFading ? 1 : 0;
  }
  EXPECT_GT(up, fading);
  EXPECT_GT(fading, 0);
  EXPECT_FALSE(LoadingScreenShows());
}

}  // namespace
}  // namespace Tidewell
