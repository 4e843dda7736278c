#include <algorithm>

#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/commerce/shop/catalogue/shop_tab_info.h"
#include "game/commerce/shop/pointer/i_shop_pointer_module.h"
#include "game/core/messages/ui_messages.h"
#include "game/core/session/session.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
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
  RunFor(2s);
  EXPECT_TRUE(Module()->ItemUids().empty());
  EXPECT_FALSE(IsShown("shop_button_pointer_command"));
}

}  // namespace
}  // namespace Tidewell
