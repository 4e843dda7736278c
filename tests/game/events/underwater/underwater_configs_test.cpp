#include "game/events/underwater/configs/underwater_configs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/json/json.h"
#include "base/stored/stored_reader.h"
#include "engine/assets/assets.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/locations/ui/universal_start_event_popup.h"
#include "game/events/underwater/ui/underwater_tooltips.h"
#include "game/location/config/location_config.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class UnderwaterConfigsTest : public ProfileTest {};

// What loading finds wrong; empty for content that loads.
std::string Refusal(const Json& json, const std::string& file) {
  try {
    LoadStored(json, file);
  } catch (const ContentError& error) {
    return error.what();
  }
  return "";
}

// A dive's settings load only with the shared settings named, and those only with every view and good that the dive
// shows; the error names what is missing.
TEST_F(UnderwaterConfigsTest, TheSettingsLoadOnlyWithWhatTheDiveShows) {
  const auto location = [](const std::string& fields) {
    return Json::Parse(R"({"$type": "UnderwaterLocationConfig")" + fields + "}");
  };
  EXPECT_THAT(Refusal(location(""), "Locations/deep.json"), testing::HasSubstr("_underwaterConfig"));
  EXPECT_TRUE(LoadStored(location(R"(, "_underwaterConfig": "IUnderwaterConfig")"), "Locations/deep.json"));

  const std::string views = R"("_mapCompletionPopupReference": "A", "_leaderboardPopupReference": "A",
    "_infoPopupReference": "A", "_personalRewardPopupReference": "A", "_startEventTooltipReference": "A",
    "_completedPopupReference": "A", "_completedBabbleReference": "A", "_placeRewardPopupReference": "A",
    "_plantBombPopupPrefabReference": "A", "_finalChestPopupReference": "A")";
  const std::string goods = R"(, "_underwaterScoreConsumable": "Consumables/pearl")";
  const std::string dialog = R"(, "_completeNoScoreAction": {"$type": "ShowDialogPopupAction"})";
  const auto shared = [](const std::string& fields) {
    return Json::Parse(R"({"$type": "UnderwaterConfig", )" + fields + "}");
  };
  EXPECT_TRUE(LoadStored(shared(views + goods + dialog), "IUnderwaterConfig.json"));
  EXPECT_THAT(Refusal(shared(views + goods), "IUnderwaterConfig.json"), testing::HasSubstr("_completeNoScoreAction"));
  EXPECT_THAT(Refusal(shared(views + dialog), "IUnderwaterConfig.json"),
              testing::HasSubstr("_underwaterScoreConsumable"));
  std::string noLeaderboard = views;
  noLeaderboard.replace(noLeaderboard.find(R"("_leaderboardPopupReference": "A",)"), 35, "");
  EXPECT_THAT(Refusal(shared(noLeaderboard + goods + dialog), "IUnderwaterConfig.json"),
              testing::HasSubstr("_leaderboardPopupReference"));
}

// The tooltip of what the dive pays says of each good what it is for, not only its name.
TEST_F(UnderwaterConfigsTest, TheRewardsTooltipSaysWhatEachGoodIsFor) {
  StartGame();
  const auto model = New<UnderwaterTooltipModel>();
  model->TargetTransform = Scene::FindFirst<RectTransform>();
  model->Rewards = {{Await(ConsumableUtility::TryGetConsumableConfigByUid("diamond")), 40},
                    {Await(ConsumableUtility::TryGetConsumableConfigByUid("coin")), 0}};
  Await(ShowElementCommand(model, false).Execute());
  Player::Expect("\"They speed things up and buy what is missing.\"");
  Player::Expect("\"x40\"");
  Player::Expect("\"They pay for seeds and buildings.\"");
  Player::ExpectNo("\"x0\"");
}

// The start popup's help lists what the dive pays. Its tooltip knows the parts under the help button, the hidden ones
// too, as every tooltip does: they wire it, and tell what a popup that comes over it hides.
TEST_F(UnderwaterConfigsTest, TheStartPopupsRewardsTooltipKnowsThePartsUnderItsButton) {
  StartGame();
  const auto config = Cast<ILocationConfig>(LoadStored(Json::Parse(R"({"$type": "UnderwaterLocationConfig",
      "_underwaterConfig": "IUnderwaterConfig", "_locationRewards": { "$type": "UnderwaterLocationRewards",
      "_eventRewards": [{ "ItemConsumableConfig": "Consumables/diamond", "Count": 40 }] } })"),
                                                       "Locations/deep.json", Assets::Links()));
  const Ref<SceneObject> button = SceneObject::CreateRect("Help");
  const Ref<SceneObject> face = SceneObject::CreateRect("Face", button);
  const Ref<SceneObject> hidden = SceneObject::CreateRect("Hidden", face);
  hidden->SetActive(false);
  const auto shown = face->AddComponent<PointerClickable>();
  const auto inactive = hidden->AddComponent<PointerClickable>();

  const auto model =
      Cast<UnderwaterTooltipModel>(ShowUniversalEventPopupCommand::GetRewardsTooltipModel(config, button->GetRect()));
  EXPECT_EQ(model->TargetTransform, button->GetRect());
  ASSERT_EQ(model->Rewards.size(), 1u);
  EXPECT_EQ(model->Rewards.at(0).Count, 40);
  EXPECT_EQ(model->ObserverComponents,
            (std::vector<Ref<IObserverComponent>>{Ref<IObserverComponent>(shown), Ref<IObserverComponent>(inactive)}));
  button->Destroy();
}

}  // namespace
}  // namespace Tidewell
