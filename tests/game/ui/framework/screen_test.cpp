#include "engine/render/screen.h"

#include "engine/assets/assets.h"
#include "engine/canvas/canvas_group.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/ui_messages.h"
#include "game/ui/animations/ui_animation.h"
#include "game/ui/framework/screen/screen_rations_config.h"
#include "game/ui/framework/screen/ui_scaler.h"
#include "tests/support/engine_test.h"

namespace Tidewell {

using UiScreenTest = EngineTest;

TEST_F(UiScreenTest, AResizerAddsItsInsetOnceHoweverOftenTheScreenTurns) {
  Screen::SetSize({2400, 1080});
  Screen::SetSafeArea({100, 0, 2300, 1080});
  AddAsset("Bar.json", R"({ "size": [50, 20], "components": [{ "$type": "SaveAreaResizer", "_type": "LeftX" }] })");
  const auto bar = Assets::Load<SceneObject>("Bar")->Instantiate();
  Step();
  Message::Ui::ScreenOrientation::OnChange::Publish(ScreenOrientation::LandscapeRight);
  EXPECT_EQ(bar->GetRect()->SizeDelta(), (Vector2{152, 20}));
}

TEST_F(UiScreenTest, ScalesFollowTheShapeOfTheScreen) {
  AddAsset(
      "Rations.json",
      R"({ "$type": "LayerRationsConfig", "_rations": [{ "_multiplier": 1.1, "_widht": 1.5 }, { "_multiplier": 1.3, "_widht": 2.005 }] })");
  for (const auto& [width, multiplier] : {std::pair{1330, 1.0f}, {1600, 1.1f}, {2000, 1.3f}}) {
    Screen::SetSize({width, 1000});
    EXPECT_FLOAT_EQ(Assets::Load<LayerRationsConfig>("Rations")->GetResolutionMultiplier(), multiplier);
  }
  Screen::SetDpi(160);
  EXPECT_EQ(UIScaler::UIScale(2400, 1080), 0.75f);
  Screen::SetDpi(400);
  EXPECT_EQ(UIScaler::UIScale(2400, 1080), 0.84375f);
}

TEST_F(UiScreenTest, AHideInterruptsAShowAndEndsItsWait) {
  AddAsset(
      "Fade.json",
      R"({ "size": [9, 9], "components": [{ "$type": "CanvasGroup" }, { "$type": "AlphaUIAnimation", "_showSettings": { "Duration": 1 } }] })");
  const auto object = Assets::Load<SceneObject>("Fade")->Instantiate();
  const Task<> show = object->GetComponent<IUIAnimation>()->Show();
  RunFor(300ms);
  const Task<> hide = object->GetComponent<IUIAnimation>()->Hide();
  EXPECT_TRUE(show.IsSucceeded());
  EXPECT_EQ(object->GetComponent<CanvasGroup>()->Alpha(), 1);
  Await(hide);
  EXPECT_EQ(object->GetComponent<CanvasGroup>()->Alpha(), 0);
}

}  // namespace Tidewell
