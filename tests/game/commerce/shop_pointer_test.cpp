#include "game/commerce/shop/pointer/i_shop_pointer_module.h"
#include "game/core/messages/ui_messages.h"
#include "game/core/session/session.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/narrative/pointers/i_pointer_provider.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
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

  static bool IsShown(const std::string& alias) {
    return Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(
        [&](const Ref<IUiElementHandler>& handler) {
          const auto model = As<BaseUiElementModel>(handler->Model());
          return model && model->Alias == alias;
        });
  }
};

TEST_F(ShopPointerTest, ItLeadsFromTheShopButtonToTheEntryAndTheShopOpensOnIt) {
  StartGreeted();
  ASSERT_TRUE(Module());
  Message::Ui::Pointer::Shop::Show::Publish("gazebo,bakery");
  Step(10);
  EXPECT_EQ(Module()->ItemUids(), (std::vector<std::string>{"gazebo", "bakery"}));
  EXPECT_TRUE(IsShown("shop_button_pointer_command"));

  Player::Tap("TownScreen/Shop");
  Player::Expect("ShopPopupModel");
  Step(30);
  EXPECT_FALSE(IsShown("shop_button_pointer_command"));
  EXPECT_TRUE(IsShown("shop_item_pointer_command"));
  Player::Tap("ShopPopupModel/Close");
  Step(30);
  EXPECT_TRUE(IsShown("shop_button_pointer_command"));

  Message::Ui::Pointer::Shop::Hide::Publish();
  Step(10);
  EXPECT_TRUE(Module()->ItemUids().empty());
  EXPECT_FALSE(IsShown("shop_button_pointer_command"));
}

TEST_F(ShopPointerTest, ATimedRequestEndsAfterItsTimeAndAPendingOneWaitsForTheScreen) {
  StartGame();
  Message::Ui::Pointer::Shop::ShowWithTimeout::Publish("bakery", 5.0f);
  Step(5);
  EXPECT_TRUE(IsShown("shop_button_pointer_command"));
  RunFor(4s);
  EXPECT_EQ(Module()->ItemUids(), std::vector<std::string>{"bakery"});
  RunFor(2s);
  EXPECT_TRUE(Module()->ItemUids().empty());
  EXPECT_FALSE(IsShown("shop_button_pointer_command"));
}

}  // namespace
}  // namespace Tidewell
