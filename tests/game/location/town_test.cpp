#include "engine/scene/scene.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/messages/location_item_messages.h"
#include "game/core/messages/location_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/level_commands.h"
#include "game/location/lifecycle/location_transition_provider.h"
#include "game/location/sorting/sortable_component.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/renderer_controller.h"
#include "game/location_items/views/view.h"
#include "game/profile/state/state_model.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

using TownTest = ItemsTest;

TEST_F(TownTest, SceneryOutOfViewIsNotDrawn) {
  StartGame();
  RunFor(1s);
  int culled = 0;
  for (const auto& piece : Scene::Find("Scenery")->GetComponentsInChildren<SortableComponent>()) {
    EXPECT_EQ(piece->Owner()->GetComponent<SpriteRenderer>()->IsEnabled(), piece->IsInView());
    culled += !piece->IsInView();
  }
  EXPECT_GT(culled, 0);
}

TEST_F(TownTest, TheRegistrationDateIsThatOfTheFirstLaunch) {
  StartGame();
  const uint32_t registered = Model<IStateModel>()->RegistrationDate();
  EXPECT_GT(registered, 0u);
  RestartGame(2h);
  EXPECT_EQ(Model<IStateModel>()->RegistrationDate(), registered);
}

TEST_F(TownTest, StartingGoodsThatFailedToLoadComeAtTheNextStart) {
  SetContent("economy/goods/FirstLaunch/town.json", R"({ "$type": "LevelConfig" })");
  BeginGame();
  RunFor(10s);
  EXPECT_GT(TakeErrors(), 0);
  SetContent(
      "economy/goods/FirstLaunch/town.json",
      R"({ "$type": "LocationFirstLaunchConfig", "_consumables": [{ "_consumableConfig": "Consumables/coin", "_count": 7 }] })");
  RestartGame();
  EXPECT_EQ(ConsumableUtility::GetConsumableCount("coin"), 7);
}

TEST_F(TownTest, AnItemWaitsUnseenUntilThePlayerReachesItsLevel) {
  SetContent("test/LocationItems/statue.json",
             R"({ "$type": "LocationItemConfig", "_startStateId": "idle", "_stateConfigs": [
    { "$type": "SimpleViewStateConfig", "_stateId": "idle", "_viewReference": "Views/bench", "_decoratorConfigs": [
      { "$type": "WaitTriggersDecoratorConfig", "_hideView": true, "_checkConditionsTriggers": [{ "$type": "LevelIncreasedTrigger" }],
        "_decorateConditions": [{ "$type": "UserLevelCondition", "_level": 3, "_andMore": true }] }] }] })");
  StartGame();
  const auto statue = CreateItem("statue", {28, 25});
  for (const bool isShown : {false, true}) {
    Await(AddLevelCommand().Execute());
    RunFor(1s);
    EXPECT_EQ(statue->ActiveState()->View()->GetRendererController()->Visible(), isShown);
  }
}

TEST_F(TownTest, ADecorationThatChangesItsLookOpensOnlyItsOwnBubble) {
  SetLayout(R"({"Uid": "lantern", "ItemId": 1, "Column": 22, "Row": 23, "State": "idle"})");
  StartGame();
  const auto twin = CreateItem("lantern", {28, 25});
  Await(twin->SwitchState("out"));
  RunFor(1s);
  EXPECT_EQ(Session::Service::Get<IUiService>()
                ->ElementsModule()
                ->GetHandlers([](const auto& shown) {
                  return shown->RootType() == UiElementRootType::Bubble && shown->Model()->Key() == "IconBubbleModel";
                })
                .size(),
            1u);
}

TEST_F(TownTest, AnEntryWithoutALoadStillCountsAsLeavingHome) {
  StartGame();
  const auto transitions = Session::Provider::Get<ILocationTransitionProvider>();
  Message::Location::Transition::Publish("isle", LocationStateTransition::Enter);
  EXPECT_EQ(transitions->CurrentUid(), "isle");
  EXPECT_EQ(transitions->PreviousUid(), "town");
}

TEST_F(TownTest, PricesInDiamondsFallWithInflation) {
  SetContent("test/Consumables/pearl.json",
             R"({ "$type": "ItemConsumableConfig", "_diamondPrice": 10, "_useInflation": true })");
  SetContent("economy/levels/Levels/1.json",
             R"({ "$type": "LevelConfig", "_index": 1, "_levelUpExperience": 9, "_inflationCoefficient": 3 })");
  StartGame();
  EXPECT_EQ(ConsumableUtility::GetDiamondPriceWithInflation(
                *Await(ConsumableUtility::TryGetConsumableConfigByUid("pearl")), 1),
            3);
}

TEST_F(TownTest, TheGamesServiceButtonIsHiddenOnTheDesktopAndClosesTheSettings) {
  StartGame();
  Player::Tap("TownScreen/Settings");
  Player::Expect("About");
  Player::ExpectNo("PlayServices/Connect");
  Scene::Find("PlayServices/Root")->SetActive(true);
  Player::Tap("PlayServices/Connect");
  Player::ExpectNo("About");
}

}  // namespace Tidewell
