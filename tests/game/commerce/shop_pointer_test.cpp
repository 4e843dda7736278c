#include <algorithm>

#include "engine/scene/scene.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/catalogue/shop_item_yielding.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/commerce/shop/pointer/i_shop_pointer_module.h"
#include "game/commerce/shop/popup/shop_item.h"
#include "game/commerce/shop/popup/shop_popup.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/narrative/tutorial/tutorial_finger_model.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"
#include "server/local_server.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class ShopPointerTest : public ProfileTest {
protected:
  static Ref<IShopPointerModule> Module() { return Session::Provider::Get<IPointerProvider>()->ShopPointerModule(); }
  // The newcomer's greeting would cover the shop button.
  void StartGreeted() {
    StartWithState(R"({"persistentData": {"welcome_heard": "yes"}})");
    for (int taps = 0;
         taps < 8 && Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(DialogPopupModel));
         ++taps) {
      Player::Tap("DialogPopupModel");
      Player::Wait(400ms);
    }
  }

  // The layer on which the pointer of an alias stands, or none when it is not shown.
  static std::optional<UiElementLayer> LayerOf(const std::string& alias) {
    std::optional<UiElementLayer> layer;
    Session::Service::Get<IUiService>()->ElementsModule()->HasHandler([&](const Ref<IUiElementHandler>& handler) {
      const auto model = As<BaseUiElementModel>(handler->Model());
      if (!model || model->Alias != alias) return false;
      layer = model->PlacementLayer();
      return true;
    });
    return layer;
  }

  // The model of the pointer shown under an alias.
  static Ref<IUiElementModel> ModelOf(const std::string& alias) {
    const auto handler =
        Session::Service::Get<IUiService>()->ElementsModule()->TryGetHandler([&](const Ref<IUiElementHandler>& each) {
          const auto model = As<BaseUiElementModel>(each->Model());
          return model && model->Alias == alias;
        });
    return handler ? handler->Model() : nullptr;
  }

  static bool IsShown(const std::string& alias) {
    return Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(
        [&](const Ref<IUiElementHandler>& handler) {
          const auto model = As<BaseUiElementModel>(handler->Model());
          return model && model->Alias == alias;
        });
  }

  // The name of the shop tab that sells the entry, as its selector is called in the popup.
  static std::string TabOf(const std::string& uid) {
    const auto shop = LocationItemsUtility::Provider()->TryGetModule<IShopItemsModule>();
    for (const auto& tab : shop->ShopTabInfos())
      if (std::ranges::any_of(tab->GetShopItemInfos(), [&](const auto& entry) { return entry->ShopItemUid() == uid; }))
        return std::string(EnumName(tab->GroupType()));
    return {};
  }
};

TEST_F(ShopPointerTest, ItLeadsFromTheShopButtonToTheEntryAndTheShopOpensOnIt) {
  StartGreeted();
  ASSERT_TRUE(Module());
  Message::Ui::Pointer::Shop::Show::Publish("gazebo,bakery");
  Step(10);
  EXPECT_EQ(Module()->ItemUids(), (std::vector<std::string>{"gazebo", "bakery"}));
  EXPECT_TRUE(IsShown("shop_button_pointer_command"));
  // The button and the cell have no layer of their own: the arrows stand where they are seen.
  EXPECT_EQ(LayerOf("shop_button_pointer_command"), UiElementLayer::Screen);

  Player::Tap("TownScreen/Shop");
  Player::Expect("ShopPopupModel");
  Step(30);
  EXPECT_FALSE(IsShown("shop_button_pointer_command"));
  EXPECT_TRUE(IsShown("shop_item_pointer_command"));
  EXPECT_EQ(LayerOf("shop_item_pointer_command"), UiElementLayer::Popup);
  Player::Tap("ShopPopupModel/Close");
  Step(30);
  EXPECT_TRUE(IsShown("shop_button_pointer_command"));

  Message::Ui::Pointer::Shop::Hide::Publish();
  Step(10);
  EXPECT_TRUE(Module()->ItemUids().empty());
  EXPECT_FALSE(IsShown("shop_button_pointer_command"));
}

// A later request takes over the tabs: the earlier entry's tab is no longer one the pointer leads to.
TEST_F(ShopPointerTest, ALaterRequestLeadsToItsOwnTabOnly) {
  StartGreeted();
  const std::string earlier = TabOf("gazebo");
  const std::string later = TabOf("bakery");
  ASSERT_FALSE(earlier.empty());
  ASSERT_NE(earlier, later);
  Message::Ui::Pointer::Shop::Show::Publish("gazebo");
  Step(10);
  Message::Ui::Pointer::Shop::Show::Publish("bakery");
  Step(10);
  EXPECT_EQ(Module()->ItemUids(), std::vector<std::string>{"bakery"});

  Player::Tap("TownScreen/Shop");
  Player::Expect("ShopPopupModel");
  Step(30);
  Player::Tap("ShopPopupModel/" + earlier);
  Step(30);
  EXPECT_TRUE(IsShown("shop_tab_pointer_command"));
  EXPECT_FALSE(IsShown("shop_item_pointer_command"));
  Player::Tap("ShopPopupModel/" + later);
  Step(30);
  EXPECT_FALSE(IsShown("shop_tab_pointer_command"));
  EXPECT_TRUE(IsShown("shop_item_pointer_command"));
}

TEST_F(ShopPointerTest, ATimedRequestEndsAfterItsTimeAndAPendingOneWaitsForTheScreen) {
  StartGame();
  Message::Ui::Pointer::Shop::ShowWithTimeout::Publish("bakery", 5.0f);
  Step(5);
  EXPECT_TRUE(IsShown("shop_button_pointer_command"));
  RunFor(4s);
  EXPECT_EQ(Module()->ItemUids(), std::vector<std::string>{"bakery"});
  // Its time is a least: one who has not pressed the screen since it came is still looking for it.
  RunFor(2s);
  EXPECT_EQ(Module()->ItemUids(), std::vector<std::string>{"bakery"});
  // A press elsewhere after it leaves the arrow standing: its way rests for the shop that the player opens next,
  // which opens at the entry; a hide ends it.
  Message::Input::PointerDown::Publish();
  Step(5);
  RunFor(10s);
  EXPECT_TRUE(IsShown("shop_button_pointer_command"));
  EXPECT_EQ(Module()->ItemUids(), std::vector<std::string>{"bakery"});
  Message::Ui::Pointer::Shop::Hide::Publish();
  Step(5);
  EXPECT_TRUE(Module()->ItemUids().empty());
  EXPECT_FALSE(IsShown("shop_button_pointer_command"));
}

// A quest's lens shows over an arrow that another quest keeps standing, and gives it back at its end, where it used to
// take it away for good; a hide then ends the standing one.
TEST_F(ShopPointerTest, ATimedRequestGivesBackTheStandingOne) {
  StartGreeted();
  Message::Ui::Pointer::Shop::Show::Publish("gazebo");
  Step(10);
  Message::Ui::Pointer::Shop::ShowWithTimeout::Publish("bakery", 5.0f);
  Step(5);
  EXPECT_EQ(Module()->ItemUids(), std::vector<std::string>{"bakery"});
  Message::Input::PointerDown::Publish();
  RunFor(6s);
  EXPECT_EQ(Module()->ItemUids(), std::vector<std::string>{"gazebo"});
  EXPECT_TRUE(IsShown("shop_button_pointer_command"));

  Message::Ui::Pointer::Shop::Hide::Publish();
  Step(10);
  Message::Ui::Pointer::Shop::ShowWithTimeout::Publish("bakery", 5.0f);
  Step(5);
  Message::Input::PointerDown::Publish();
  RunFor(6s);
  EXPECT_TRUE(IsShown("shop_button_pointer_command"));
  EXPECT_EQ(Module()->ItemUids(), std::vector<std::string>{"bakery"});
  // A later request takes over from a way that rests.
  Message::Ui::Pointer::Shop::Show::Publish("gazebo");
  Step(10);
  EXPECT_EQ(Module()->ItemUids(), std::vector<std::string>{"gazebo"});
  EXPECT_TRUE(IsShown("shop_button_pointer_command"));
}

// A lens's way that ends just as the player leaves the town, once the town's screen has gone and before the town's
// pointers are released, has no shop button to give the standing way back at: it points at none, and logs nothing.
TEST_F(ShopPointerTest, AWayThatEndsAfterTheTownsScreenHasGonePointsAtNoButton) {
  StartGreeted();
  Message::Ui::Pointer::Shop::Show::Publish("gazebo");
  Step(10);
  Message::Ui::Pointer::Shop::ShowWithTimeout::Publish("bakery", 5.0f);
  Step(5);
  const Ref<SceneObject> screen = Scene::Find("UiContainer/ScreenLayer/TownScreen");
  ASSERT_TRUE(screen);
  screen->Destroy();
  Step(2);
  Message::Input::PointerDown::Publish();
  RunFor(6s);
  EXPECT_FALSE(IsShown("shop_button_pointer_command"));
}

// The updated tutorial's players see a finger carry the entry out of the shop; it rests while they drag the entry.
TEST_F(ShopPointerTest, TheUpdatedTutorialsCohortIsShownTheDragByAFinger) {
  for (const bool inCohort : {true, false}) {
    SCOPED_TRACE(inCohort ? "in the cohort" : "outside it");
    BeginGame();
    Server().SetPlayerState(Json::Parse(R"({"persistentData": {"welcome_heard": "yes"}})"));
    Server().Server().SetAbTests({inCohort ? "updated_tutorial:1" : "updated_tutorial:0"});
    RunUntilLaunched();
    Step(3);
    Message::Ui::Pointer::Shop::Show::Publish("gazebo");
    Step(10);
    Player::Tap("TownScreen/Shop");
    Player::Expect("ShopPopupModel");
    Step(30);

    const auto finger = As<TutorialFingerModel>(ModelOf("shop_item_pointer_command"));
    ASSERT_TRUE(ModelOf("shop_item_pointer_command"));
    if (!inCohort) {
      EXPECT_FALSE(finger) << "an arrow";
      StopGame();
      continue;
    }
    ASSERT_TRUE(finger);
    EXPECT_EQ(finger->Layer, UiElementLayer::Popup);
    const Ref<SceneObject> carried = SceneObject::CreateRect("Carried");
    EXPECT_TRUE(finger->TryGetDragObject(carried)) << "the entry's picture";

    Ref<ShopItemModel> cell;
    const auto popup = Session::Service::Get<IUiService>()->ElementsModule()->TryGetHandler(
        [](const Ref<IUiElementHandler>& each) { return As<ShopPopupModel>(each->Model()) != nullptr; });
    for (const auto& each : popup->View()->GetSceneObject()->GetComponentsInChildren<ShopItem>())
      if (each->Model()->Entry && each->Model()->Entry->ShopItemUid() == "gazebo") cell = each->Model();
    ASSERT_TRUE(cell);
    int rests = 0;
    const Ref<Object> owner = New<Object>();
    const Subscription watch = finger->FingerAnimationDisableEvent.Subscribe(owner, [&rests] { ++rests; });
    ASSERT_TRUE(cell->DragStartEvent);
    cell->DragStartEvent();
    EXPECT_EQ(rests, 1);

    Message::Ui::Pointer::Shop::Hide::Publish();
    Step(10);
    EXPECT_FALSE(cell->DragStartEvent) << "the finger let go of the entry";
    StopGame();
  }
}

}  // namespace
}  // namespace Tidewell

namespace Tidewell {
namespace {

// The shop's entry that a missing good leads to is the item that makes it, a tree, a yard or a factory alike; a good
// that nothing in the shop makes leads nowhere.
TEST_F(ShopPointerTest, AMissingGoodLeadsToTheShopsItemThatMakesIt) {
  StartWithState(R"({"consumables": {"level": 7}, "persistentData": {"welcome_heard": "yes"}})");
  const struct {
    const char* Good;
    const char* Entry;
  } cases[] = {{"apple", "apple_tree"}, {"cherry", "cherry_tree"}, {"egg", "chicken_coop"},
               {"ice_cream", "dairy"},  {"copper_ore", ""},        {"coin", ""}};
  for (const auto& [good, entry] : cases) EXPECT_EQ(Await(FindShopItemYielding(good)), entry) << good;
}

}  // namespace
}  // namespace Tidewell
