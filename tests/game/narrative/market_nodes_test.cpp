/*
 * Checks the triggers, conditions and actions that tie scripted nodes to the market and the shop.
 * Nodes are built from JSON and initialized with one shared data object, which they can write to
 * and read from. Triggers are watched first, then market or shop messages are published by hand
 * and the recorded values compared. Conditions are asked around a real sale and popup, and actions
 * are judged by the messages, session flags or counts they leave behind.
 */
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/market/market_messages.h"
#include "game/commerce/market/market_popup.h"
#include "game/commerce/shop/catalogue/shop_item_info.h"
#include "game/commerce/shop/shop_messages.h"
#include "game/core/session/session.h"
#include "game/core/session/session_info_container.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/node.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/ui_messages.h"
#include "tests/support/nodes_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

class MarketNodesTest : public NodesTest {
protected:
  // Initialize gives the action the test's shared data, so it has to come before Run. The steps
  // let work that goes on after Run finish before the test looks.
  void Run(const std::string& json) {
    const auto action = Make<IAction>(json);
    NodeExtensions::Initialize(action, Data);
    action->Run();
    Step(5);
  }
  bool Check(const std::string& json) {
    const auto condition = Make<BaseCondition>(json);
    NodeExtensions::Initialize(condition, Data);
    return Await(condition->Check(true)).Result;
  }
  // Takes the price before the amount but publishes the price first, then the uid and the amount.
  // Sale("wheat", 9, 4) is 4 wheat for 9 coins.
  static void Sale(const std::string& uid, int price, int amount) {
    Message::Market::Collect::Publish(price, uid, amount);
  }
};

TEST_F(MarketNodesTest, APurchaseOffersItsPriceAndOtherEventsOfTheMarketStaySilent) {
  StartGame();
  const auto bought = Watch(R"({ "$type": "MarketBoughtTrigger", "_ignoreBot": true })");
  using enum MarketEventType;
  // The coins differ by event type, so the recorded value tells which event got through. A single
  // 10 means the type whose number is 3, as 7 + 3 = 10, and silence for the others.
  for (const MarketEventType type : {Add, BuyFromBot, BuyFromPlayer, Collect, Remove})
    Message::Market::MarketEvent::Publish(MarketEventContainer{.EventType = type, .Coins = 7 + int(type)});
  EXPECT_EQ(*bought.Values, std::vector{10});
  // The trigger offers its value during the raise. Asked afterwards, it gives 0.
  EXPECT_EQ(As<IValueProvider<int>>(bought.Trigger)->Value(), 0);
}

TEST_F(MarketNodesTest, SalesOfferTheirAmountOrCoinsAndLeaveThePriceInTheSharedData) {
  StartGame();
  // Four watchers hear the same two sales. The first takes wheat alone and offers the amount, 4,
  // while the price, 9, goes into the shared data under "sold". The corn sale does not match, so
  // it leaves that 9 in place.
  const auto wheat =
      Watch(R"({ "$type": "MarketCollectTrigger", "_consumableUid": "wheat", "_sharedDataKey": "sold" })");
  // "givesCoins" switches the offered value to the price, giving 9 and 5. The blank key counts as
  // no key, so nothing is stored under it.
  const auto coins =
      Watch(R"({ "$type": "MarketCollectTrigger", "_setVarFromField": "givesCoins", "_sharedDataKey": " " })");
  // Any sale matches here, but "price" does not switch the value, so the amounts 4 and 2 are
  // offered.
  const auto other = Watch(R"({ "$type": "MarketCollectTrigger", "_setVarFromField": "price" })");
  const auto earn = Watch(R"({ "$type": "MarketEarnTrigger" })");

  Sale("wheat", 9, 4);
  Sale("corn", 5, 2);
  EXPECT_EQ(*wheat.Values, std::vector{4});
  EXPECT_EQ(Data->GetValue<int>("sold"), 9);
  EXPECT_EQ(*coins.Values, (std::vector{9, 5}));
  EXPECT_EQ(*other.Values, (std::vector{4, 2}));
  EXPECT_EQ(*earn.Values, (std::vector{9, 5}));
  EXPECT_FALSE(Data->TryGetValue<int>(" "));
  for (const auto& watched : {wheat, coins, other, earn})
    EXPECT_EQ(As<IValueProvider<int>>(watched.Trigger)->Value(), 0);
}

TEST_F(MarketNodesTest, OnlyAListedShopEntryRaisesItsTrigger) {
  StartGame();
  const auto trigger = Watch(R"({ "$type": "ShopItemBoughtTrigger", "_shopItemUids": ["bakery", "market"] })");
  // Builds a shop entry from stored JSON in which the uid and the item reference change and the
  // rest is fixed.
  const auto entry = [](const std::string& uid) {
    return Cast<IShopItemInfo>(LoadStored(Json::Parse(R"({"$type": "ShopItemInfo", "_uid": ")" + uid + R"(",
        "_shopItemView": {"_locationItemConfigReference": "LocationItems/)" +
                                                      uid + R"("},
        "_shopItemPriceInfos": [{"_prices": [{"ItemConsumableConfig": null, "Count": 1}]}],
        "_shopItemQuantityInfos": [{"_maxItemQuantity": 1}]})")));
  };
  // The first entry is not in the trigger's list and the second is, so the count of 1 covers both
  // the refusal and the match.
  Message::Shop::BoughtItem::Publish(entry("gazebo"));
  Message::Shop::BoughtItem::Publish(entry("market"));
  EXPECT_EQ(trigger.Count(), 1);
}

TEST_F(MarketNodesTest, ASaleCountsOnlyWhileTheMarketPopupIsOpen) {
  StartGame();
  const std::string condition = R"({ "$type": "MarketItemSelectedCondition" })";
  EXPECT_FALSE(Check(condition));
  // Gives the player wheat to sell, of which 2 go on the market.
  SetCount("wheat", 6);
  const auto market = Session::Provider::Get<INewMarketProvider>();
  Await(market->SaleItem(Await(ConsumableUtility::TryGetConsumableConfigByUid("wheat")), 2, {}));
  // The sale exists but the popup is closed, so the answer is still no. Opening the popup turns it
  // to yes, and closing it turns it back while the sale itself is left alone.
  EXPECT_FALSE(Check(condition));
  Await(ShowNewMarketPopupCommand().Execute());
  Step(10);
  EXPECT_TRUE(Check(condition));
  Player::Tap("NewMarketPopupModel/Close");
  // More steps than after opening, so the popup has finished closing when the condition is asked
  // again.
  Step(30);
  EXPECT_FALSE(Check(condition));
}

TEST_F(MarketNodesTest, PointerActionsAskTheShopModuleAndTheOtherActionsKeepTheirFlags) {
  StartGame();
  // All three handlers write to one list, so the comparison below checks the order of the messages
  // as well as their text.
  std::vector<std::string> heard;
  const auto show = Message::Ui::Pointer::Shop::Show::Subscribe(
      [&](const Message::Ui::Pointer::Shop::Show& message) { heard.push_back("show " + message.ItemUid); });
  const auto timed = Message::Ui::Pointer::Shop::ShowWithTimeout::Subscribe([&](const auto& message) {
    heard.push_back("timed " + message.ItemUid + " " + std::to_string(int(message.Timeout)));
  });
  const auto hide = Message::Ui::Pointer::Shop::Hide::Subscribe([&] { heard.push_back("hide"); });
  // Without a lifetime the action sends the plain message, and with one it sends the timed message
  // carrying that number. Each run ends before the next begins, so the list keeps this order.
  Run(R"({ "$type": "ShowShopItemPointerAction", "_itemUid": "market" })");
  Run(R"({ "$type": "ShowShopItemPointerAction", "_itemUid": "bakery", "_pointerLifetime": 5 })");
  Run(R"({ "$type": "HideShopItemPointerAction" })");
  EXPECT_EQ(heard, (std::vector<std::string>{"show market", "timed bakery 5", "hide"}));

  Run(R"({ "$type": "SetBotMarketButtonActiveAction", "_disabled": true })");
  EXPECT_TRUE(SessionInfoContainer::Current().BotMarketButtonDisabled);
  Run(R"({ "$type": "BuyFirstMarketOrderAction" })");
  // Ordinary goods are no stored item to hold.
  const auto wheat = Await(ConsumableUtility::TryGetConsumableConfigByUid("wheat"));
  // The action looks for its goods in the shared data that Run hands it, so 3 wheat are placed
  // there first. The count is read just before the run, and it has to be the same afterwards even
  // with "_giveEvenIfNotStored" set.
  Data->SetValue("IItemAttachment",
                 std::vector<Ref<IItemAttachment>>{Ref<IItemAttachment>(New<ItemAttachment>(wheat, 3))});
  const int held = Count("wheat");
  Run(R"({ "$type": "GetStoredItemInHandAction", "_giveEvenIfNotStored": true })");
  EXPECT_EQ(Count("wheat"), held);
}

}  // namespace
}  // namespace Tidewell
