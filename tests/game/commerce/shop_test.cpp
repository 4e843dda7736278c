#include <algorithm>
#include <set>

#include "base/async/when.h"
#include "base/json/json.h"
#include "base/stored/stored_reader.h"
#include "base/text/format.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "game/commerce/shop/catalogue/shop_items_module.h"
#include "game/commerce/shop/placing/get_stored_item_in_hand_command.h"
#include "game/commerce/shop/popup/shop_item.h"
#include "game/core/session/session.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/configs/temporary_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location/camera/camera_utility.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/build/build_state_configs.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/placement/friendly_location_item_mover.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/screen/interface_edge.h"
#include "game/ui/ui_messages.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {

namespace {

class ShopTest : public ItemsTest {
protected:
  // Makes the bench the only decoration on sale.
  void StartSelling(const std::string& entry) {
    SetContent("location_items/decorations/decorations.shop", R"({"bench": {"tab": "Decors", )" + entry + "}}");
    SetLayout("");
    StartGame();
  }

  static Ref<IShopItemsModule> Shop() { return Items()->TryGetModule<IShopItemsModule>(); }
  static size_t Benches() { return Items()->TryGetLocationItems("bench").size(); }

  void Store(int benches) {
    Await(AddConsumablesCommand{.Consumables = {{New<TemporaryConsumableConfig>("bench"), benches}}}.Execute());
  }

  static void OpenDecorations() {
    Player::Tap("TownScreen/Shop");
    Player::Tap("ShopPopupModel/Decors");
  }

  void Confirm() {
    Player::Tap("Yes");
    RunFor(500ms);
  }

  // The experience that the gazebo's site gives from that state of it, and how long the one gazebo takes to build.
  template <class SiteState>
  static int SiteExperience() {
    int experience = 0;
    const auto site = Item("gazebo")->Config()->GetStateConfigs<SiteState>().at(0);
    for (const auto& reward : site->GetAttachmentContainer()->template GetAttachmentsOf<IItemConsumableAttachment>())
      if (reward->GetItemConsumableConfig()->Uid() == "xp") experience += reward->Count();
    return experience;
  }
  static TimeSpan BuildTime() {
    return Item("gazebo")->Config()->GetStateConfigs<BuildProcessStateConfig>().at(0)->GetBuildTime("gazebo");
  }
};

TEST_F(ShopTest, APlacingThatFailsWithItsPopupUpLeavesTheShopAndTheMapUsable) {
  SetContent("location_items/placement/Placement/Mover.json", R"({ "base": "Placement/Arrows" })");
  StartSelling(R"("price": [11], "limits": {"1": 2})");
  const int coins = Count("coin");
  for (int attempt = 0; attempt < 2; ++attempt) {
    OpenDecorations();
    Player::Tap("\"Bench\"");
    RunFor(1s);
    EXPECT_GT(TakeErrors(), 0);
    Player::ExpectNo("Yes");
    EXPECT_FALSE(Session::Provider::Get<IInteractionProvider>()->IsDragNow());
  }
  EXPECT_EQ(Benches(), 0u);
  EXPECT_EQ(Count("coin"), coins);
}

TEST_F(ShopTest, PricesFollowTheCopiesAndLimitsTheLevel) {
  StartSelling(R"("price": [100, 200, 500], "limits": {"3": 3, "9": -1}, "_overrideUsageQuantity": 5)");
  const auto entry = Shop()->GetShopItemInfo("bench");
  EXPECT_EQ(entry->GetItemPrice(3, 0).Count, 100);
  EXPECT_EQ(entry->GetItemPrice(3, 7).Count, 500);
  EXPECT_EQ(entry->UnlockLevel(), 3);
  EXPECT_EQ(entry->GetMaxItemQuantity(2), 0);
  EXPECT_EQ(entry->GetMaxItemQuantity(9), 5);
  Store(3);
  EXPECT_EQ(entry->GetMaxItemQuantity(8), 3);
  Store(1);
  EXPECT_EQ(entry->GetMaxItemQuantity(8), 5);
}

// A price the player cannot pay reads red on its button before anything is placed; one that the coins cover, white.
TEST_F(ShopTest, APriceBeyondTheCoinsReadsRedInTheCell) {
  StartSelling(R"("price": [150], "limits": {"1": 1})");
  for (const auto& [coins, red] : {std::pair{149, true}, {150, false}}) {
    SetCount("coin", coins);
    OpenDecorations();
    RunFor(500ms);
    const auto price = Scene::Find("ShopPopupModel/List/Viewport/Items/Cell/Price/Label");
    ASSERT_TRUE(price);
    const Color shown = price->GetComponent<TextLabel>()->GetColor();
    EXPECT_EQ(shown.G < 0.5f, red) << coins << " coins";
    Player::Tap("Close");
    RunFor(500ms);
  }
}

TEST_F(ShopTest, ARunShowsEachCopysOwnPriceAndEndsAtTheLimit) {
  StartSelling(R"("price": [11, 23], "limits": {"1": 2}, "_multiBuild": true)");
  const int coins = Count("coin");
  OpenDecorations();
  Player::Tap("\"Bench\"");
  Player::Expect("\"11\"");
  Confirm();
  Player::Expect("\"23\"");
  Confirm();
  Player::ExpectNo("Yes");
  EXPECT_EQ(Benches(), 2);
  EXPECT_EQ(Count("coin"), coins - 34);

  Player::Tap("TownScreen/Shop");
  Player::Tap("\"All built\"");
  Player::ExpectNo("Yes");
}

TEST_F(ShopTest, ARunOfStoredCopiesIsFreeAndEndsWithTheLastOfThem) {
  StartSelling(R"("price": [11], "limits": {"1": 9}, "_multiBuild": true)");
  const int coins = Count("coin");
  Store(2);
  OpenDecorations();
  Player::Tap("\"In storage: 2\"");
  Confirm();
  Confirm();
  Player::ExpectNo("Yes");
  EXPECT_EQ(Benches(), 2);
  EXPECT_EQ(Count("bench"), 0);
  EXPECT_EQ(Count("coin"), coins);
}

// The stored copy wins over the level that the entry unlocks at: the player owns it already.
TEST_F(ShopTest, AStoredCopyIsPlacedBeforeItsEntryIsUnlocked) {
  SetContent("location_items/world/world.shop", "{}");
  StartSelling(R"("price": [11], "limits": {"9": 3})");
  const int coins = Count("coin");
  Store(1);
  OpenDecorations();
  Player::Tap("\"In storage: 1\"");
  Confirm();
  EXPECT_EQ(Benches(), 1);
  EXPECT_EQ(Count("bench"), 0);
  EXPECT_EQ(Count("coin"), coins);
}

TEST_F(ShopTest, RefusingTheQuestionCostsNothingAndLeavesTheShopUsable) {
  StartSelling(R"("price": [11], "limits": {"1": 1}, "_confirmBuyPopup": true)");
  const int coins = Count("coin");
  OpenDecorations();
  for (const auto& [answer, benches] : {std::pair{"Cancel", 0}, {"Ok", 1}}) {
    Player::Tap("\"Bench\"");
    Confirm();
    Player::Tap(answer);
    RunFor(1s);
    EXPECT_EQ(Benches(), benches);
    EXPECT_EQ(Count("coin"), coins - 11 * benches);
    Player::Tap("TownScreen/Shop");
  }
}

// An arrow into the shop opens it on its own entry, and where the player left the shop waits for the next opening.
TEST_F(ShopTest, AnArrowIntoTheShopKeepsThePlaceThatThePlayerLeftForLater) {
  StartSelling(R"("price": [11], "limits": {"1": 2})");
  OpenDecorations();
  Player::Tap("\"Bench\"");
  RunFor(500ms);
  Player::Tap("No");
  RunFor(1s);

  Message::Ui::Pointer::Shop::Show::Publish("bakery");
  RunFor(500ms);
  Player::Tap("TownScreen/Shop");
  RunFor(1s);
  Player::ExpectNo("\"Bench\"");
  Player::Tap("ShopPopupModel/Close");
  Message::Ui::Pointer::Shop::Hide::Publish();
  RunFor(1s);

  Player::Tap("TownScreen/Shop");
  RunFor(1s);
  Player::Expect("\"Bench\"");
}

// The entry that an arrow leads to comes into view whenever its tab is shown, not only at the opening: a player who
// looks into another tab and comes back finds it again.
TEST_F(ShopTest, AnArrowsEntryComesIntoViewAgainWhenItsTabIsShownAgain) {
  SetLayout("");
  StartGame();
  RunFor(1s);
  Await(HideAllPopupsCommand().Execute());
  const auto& tabs = Shop()->ShopTabInfos();
  const auto decors =
      std::ranges::find_if(tabs, [](const auto& tab) { return tab->GroupType() == ShopGroupType::Decors; });
  ASSERT_NE(decors, tabs.end());
  std::string last;
  for (const auto& entry : (*decors)->GetShopItemInfos())
    if (!entry->ShowOnlyWhenInStorage()) last = entry->ShopItemUid();
  Message::Ui::Pointer::Shop::Show::Publish(last);
  RunFor(500ms);
  Player::Tap("TownScreen/Shop");
  RunFor(1s);
  const auto inView = [&] {
    const Rect viewport = Scene::Find("ShopPopupModel/List/Viewport")->GetRect()->WorldRect();
    for (const auto& cell : Scene::Find("ShopPopupModel/List/Viewport/Items")->Children())
      if (cell->IsActiveSelf() && cell->GetComponent<ShopItem>()->Model()->Entry->ShopItemUid() == last)
        return cell->GetRect()->WorldRect().Min().Y >= viewport.Min().Y - 1 &&
               cell->GetRect()->WorldRect().Max().Y <= viewport.Max().Y + 1;
    return false;
  };
  EXPECT_TRUE(inView()) << last << " at opening";
  Player::Tap("ShopPopupModel/Buildings");
  RunFor(1s);
  Player::Tap("ShopPopupModel/Decors");
  RunFor(1s);
  EXPECT_TRUE(inView()) << last << " after switching back";
}

TEST_F(ShopTest, AnEntryThatALevelUnlocksIsNewUntilItHasBeenSeen) {
  StartSelling(R"("price": [11], "limits": {"2": 1})");
  EXPECT_FALSE(Shop()->GetShopItemInfo("bench")->IsNew());
  Session::Provider::Get<IUserLevelProvider>()->SetShowRewardPopups(false);
  Await(Session::Provider::Get<IUserLevelProvider>()->IncreaseLevel());
  RunFor(1s);
  EXPECT_TRUE(Shop()->GetShopItemInfo("bench")->IsNew());
  SaveAndRestart();
  EXPECT_TRUE(Shop()->GetShopItemInfo("bench")->IsNew());

  RunFor(2s);
  Await(HideAllPopupsCommand().Execute());
  OpenDecorations();
  Player::Expect("Cell/New");
  Player::Tap("ShopPopupModel/Close");
  RunFor(1s);
  EXPECT_FALSE(Shop()->GetShopItemInfo("bench")->IsNew());
}

// A level that opens more fields marks the field new, and once seen it is not new any more, even with fields still
// to place: the mark says what is new, not what is left.
TEST_F(ShopTest, MoreFieldsAreNewUntilSeenNotUntilAllAreBuilt) {
  StartGame();
  const auto field = Shop()->GetShopItemInfo("field");
  Session::Provider::Get<IUserLevelProvider>()->SetShowRewardPopups(false);
  while (Session::Provider::Get<IUserLevelProvider>()->LevelCount() < 3)
    Await(Session::Provider::Get<IUserLevelProvider>()->IncreaseLevel());
  RunFor(1s);
  Await(HideAllPopupsCommand().Execute());
  ASSERT_LT(Items()->TryGetLocationItems("field").size(), static_cast<size_t>(field->GetMaxItemQuantity(3)));
  EXPECT_TRUE(field->IsNew());

  Player::Tap("TownScreen/Shop");
  Player::Expect("Cell/New");
  Player::Tap("ShopPopupModel/Close");
  RunFor(1s);
  EXPECT_FALSE(field->IsNew());
  Player::Tap("TownScreen/Shop");
  RunFor(1s);
  Player::ExpectNo("Cell/New");
}

// A tab that shows no novelty keeps none for the next start: an entry of it that an older start kept as new is not
// kept again when another tab's entries change.
TEST_F(ShopTest, ATabThatShowsNoNoveltyKeepsNoneOfItsEntriesAsNew) {
  std::string tabs = ReadFile("content/commerce/shop/Shop/Items.json").value();
  const std::string decors = R"("shop.tab.decorations", "_icon": "emoji:🌷", "_showItemNovelty": true)";
  ASSERT_NE(tabs.find(decors), std::string::npos);
  tabs.replace(tabs.find(decors), decors.size(),
               R"("shop.tab.decorations", "_icon": "emoji:🌷", "_showItemNovelty": false)");
  SetContent("commerce/shop/Shop/Items.json", tabs);
  StartSelling(R"("price": [11], "limits": {"1": 1})");
  ProfileServiceUtility::GetModel<ILocationModel>()->SetNewShopItems({"bench"});
  SaveAndRestart();
  // Nor does it count one as new, on its tab or on the shop's button.
  for (const auto& tab : Shop()->ShopTabInfos())
    if (tab->GroupType() == ShopGroupType::Decors) EXPECT_EQ(tab->NewShopItemCount(), 0);
  EXPECT_FALSE(Shop()->GetShopItemInfo("bench")->IsNew());

  Session::Provider::Get<IUserLevelProvider>()->SetShowRewardPopups(false);
  while (Session::Provider::Get<IUserLevelProvider>()->LevelCount() < 3)
    Await(Session::Provider::Get<IUserLevelProvider>()->IncreaseLevel());
  RunFor(1s);
  const auto kept = ProfileServiceUtility::GetModel<ILocationModel>()->NewShopItems();
  EXPECT_NE(std::ranges::find(kept, "field"), kept.end());
  EXPECT_EQ(std::ranges::find(kept, "bench"), kept.end());
}

// A limit below 1 is no limit; the count is taken again at each level.
TEST_F(ShopTest, ALevelThatLiftsTheLimitLetsTheTownShowFurtherCopies) {
  StartSelling(R"("price": [11], "limits": {"1": 1, "2": 0})");
  CreateItem("bench", {24, 24});
  Await(RemoveLocationItemCommand{Town(), {Item("bench")}}.Execute());
  Session::Provider::Get<IUserLevelProvider>()->SetShowRewardPopups(false);
  Await(Session::Provider::Get<IUserLevelProvider>()->IncreaseLevel());
  RunFor(1s);
  for (const int column : {26, 28}) CreateItem("bench", {column, 24});
  EXPECT_EQ(Benches(), 2u);
}

TEST_F(ShopTest, AnItemInTheHandIsNeitherLostNorDoubled) {
  StartSelling(R"("price": [11], "limits": {"1": 9})");
  Await(GetStoredItemInHandCommand{Town(), "bench"}.Execute());
  EXPECT_EQ(TakeErrors("Not found any stored items"), 1);

  for (int refusal = 0; refusal < 2; ++refusal) {
    const Task<> gift = GetStoredItemInHandCommand{Town(), "bench", true}.Execute();
    Player::Tap("TownScreen/Settings");
    Await(gift);
    Await(HideAllPopupsCommand().Execute());
    EXPECT_EQ(Count("bench"), 1);
  }

  const Task<> handOver = GetStoredItemInHandCommand{Town(), "bench"}.Execute();
  Player::Drag({"550,390", "650,410"});
  Await(handOver);
  EXPECT_EQ(Benches(), 1);
  EXPECT_EQ(Count("bench"), 0);
}

TEST_F(ShopTest, ABuildingSiteCountsDownWhileTheGameIsClosedAndPaysOnce) {
  SetLayout("");
  StartGame();
  CreateItem("gazebo", {24, 24});
  const TimeSpan half = BuildTime() / 2;
  SaveAndRestart(half);
  EXPECT_EQ(Item("gazebo")->Model()->State(), "building");
  SaveAndRestart(half);
  RunFor(1s);
  ASSERT_EQ(Item("gazebo")->Model()->State(), "built");

  const int experience = Count("xp");
  const Ref<IView> view = LiveViewOf(*Item("gazebo"));
  view->ClickEvent().Invoke();
  view->ClickEvent().Invoke();
  RunFor(1s);
  EXPECT_EQ(Item("gazebo")->Model()->State(), "idle");
  const int reward = SiteExperience<FinishBuildProcessStateConfig>();
  ASSERT_GT(reward, 0);
  EXPECT_EQ(Count("xp"), experience + reward);
}

// Whether it comes back through the shop or into the hand, a gazebo that was built and put away is not built again.
TEST_F(ShopTest, AStoredDecorationComesBackBuiltAndItsBuildPaysOnce) {
  SetContent("location_items/decorations/decorations.shop",
             R"({"gazebo": {"tab": "Decors", "price": [11], "limits": {"1": 9}}})");
  SetLayout("");
  StartGame();
  CreateItem("gazebo", {24, 24});
  SaveAndRestart(BuildTime() + 1min);
  RunFor(1s);
  LiveViewOf(*Item("gazebo"))->ClickEvent().Invoke();
  RunFor(1s);
  ASSERT_EQ(Item("gazebo")->Model()->State(), "idle");
  const int experience = Count("xp");
  const int coins = Count("coin");

  const auto putAway = [this] {
    LiveViewOf(*Item("gazebo"))->ClickEvent().Invoke();
    RunFor(500ms);
    Player::Tap("DecorationBubble/Slot");
    RunFor(500ms);
    ASSERT_EQ(Count("gazebo"), 1);
    ASSERT_EQ(Items()->TryGetLocationItems("gazebo").size(), 0u);
  };
  putAway();
  OpenDecorations();
  Player::Tap("\"In storage: 1\"");
  Confirm();
  ASSERT_EQ(Items()->TryGetLocationItems("gazebo").size(), 1u);
  EXPECT_EQ(Item("gazebo")->Model()->State(), "idle");

  putAway();
  const Task<> handOver = GetStoredItemInHandCommand{Town(), "gazebo"}.Execute();
  Player::Drag({"550,390", "650,410"});
  Await(handOver);
  ASSERT_EQ(Items()->TryGetLocationItems("gazebo").size(), 1u);
  EXPECT_EQ(Item("gazebo")->Model()->State(), "idle");
  EXPECT_EQ(Count("gazebo"), 0);

  RunFor(BuildTime() + 1min);
  EXPECT_EQ(Count("xp"), experience);
  EXPECT_EQ(Count("coin"), coins);
}

TEST_F(ShopTest, ASpeedUpFinishesASiteAndPaysOnce) {
  SetLayout("");
  StartGame();
  const int experience = Count("xp");
  CreateItem("gazebo", {24, 24});
  Player::Expect("\"Building the gazebo\"");
  const auto bubble = Scene::FindFirst<SpeedUpBubble>()->Model();
  const TimeSpan rest = BuildTime() + 1min;
  Await(WhenAll({bubble->SpeedUpAction(), bubble->SpeedUpAction()}));
  RunFor(rest);
  EXPECT_EQ(Item("gazebo")->Model()->State(), "idle");
  const int reward = SiteExperience<BuildProcessStateConfig>();
  ASSERT_GT(reward, 0);
  EXPECT_EQ(Count("xp"), experience + reward);
}

TEST_F(ShopTest, ASecondSpeedUpWhileTheFirstWaitsForTheBankIsIgnored) {
  SetLayout("");
  StartGame();
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  const int experience = Count("xp");
  CreateItem("gazebo", {24, 24});
  Player::Expect("\"Building the gazebo\"");
  ExpectASecondSpeedUpIgnored();
  EXPECT_EQ(Item("gazebo")->Model()->State(), "idle");
  EXPECT_EQ(Count("xp"), experience + SiteExperience<BuildProcessStateConfig>());
}

// The site's own time runs out while the player is still paying for its speed-up.
TEST_F(ShopTest, ASpeedUpWhoseChargeEndsAfterTheSiteHasFinishedGrantsNothing) {
  SetLayout("");
  StartGame();
  CreateItem("gazebo", {24, 24});
  Player::Expect("\"Building the gazebo\"");
  const auto bubble = Cast<SpeedUpTimeBubbleModel>(Scene::FindFirst<SpeedUpBubble>()->Model());
  const Ref<Timer> timer = bubble->Timer();
  const Subscription late = Message::Other::SpentConsumables::Subscribe([timer] { timer->CompleteImmediate(); });
  const int experience = Count("xp");
  Await(bubble->SpeedUpAction());
  RunFor(1s);
  EXPECT_EQ(Item("gazebo")->Model()->State(), "built");
  EXPECT_EQ(Count("xp"), experience);

  LiveViewOf(*Item("gazebo"))->ClickEvent().Invoke();
  RunFor(1s);
  EXPECT_EQ(Item("gazebo")->Model()->State(), "idle");
  EXPECT_GT(Count("xp"), experience);
}

// A speed-up that fails for another reason than the player's refusal says so under the site's name, and ends.
TEST_F(ShopTest, ASpeedUpThatFailsIsLoggedByTheSiteAndEnds) {
  SetLayout("");
  StartGame();
  CreateItem("gazebo", {24, 24});
  Player::Expect("\"Building the gazebo\"");
  const auto bubble = Cast<SpeedUpTimeBubbleModel>(Scene::FindFirst<SpeedUpBubble>()->Model());
  const Subscription failing =
      Message::Other::SpentConsumables::Subscribe([] { throw std::runtime_error("the ledger is torn"); });
  EXPECT_NO_THROW(Await(bubble->SpeedUpAction()));
  EXPECT_EQ(TakeErrors("BuildProcessState OnSpeedUp: the ledger is torn"), 1);
}

// The site's own time runs out while the player is in the bank for its speed-up's diamonds: nothing is charged.
TEST_F(ShopTest, ASiteThatFinishesWhileItsSpeedUpWaitsForTheBankIsNotCharged) {
  SetLayout("");
  StartGame();
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  CreateItem("gazebo", {24, 24});
  Player::Expect("\"Building the gazebo\"");
  const auto bubble = Cast<SpeedUpTimeBubbleModel>(Scene::FindFirst<SpeedUpBubble>()->Model());
  const Ref<Timer> timer = bubble->Timer();
  const Task<> speedUp = bubble->SpeedUpAction();
  Player::Reach("OfferBankPopupModel");
  timer->CompleteImmediate();
  RunFor(1s);
  EXPECT_EQ(BuyFirstDiamondPack(), 0);
  EXPECT_GT(Count("diamond"), 0);
  EXPECT_EQ(Item("gazebo")->Model()->State(), "built");
}

// The field is new once a level opens more of them, and whole where the farm's list starts: the list opens there,
// with no card cut.
TEST_F(ShopTest, ANewEntryThatIsWholeAtTheStartOfTheListLeavesItAtTheStart) {
  SetLayout("");
  StartGame();
  Session::Provider::Get<IUserLevelProvider>()->SetShowRewardPopups(false);
  while (Session::Provider::Get<IUserLevelProvider>()->LevelCount() < 3)
    Await(Session::Provider::Get<IUserLevelProvider>()->IncreaseLevel());
  RunFor(1s);
  Await(HideAllPopupsCommand().Execute());
  ASSERT_TRUE(Shop()->GetShopItemInfo("field")->IsNew());
  Player::Tap("TownScreen/Shop");
  RunFor(1s);

  const Rect viewport = Scene::Find("ShopPopupModel/List/Viewport")->GetRect()->WorldRect();
  const auto items = Scene::Find("ShopPopupModel/List/Viewport/Items");
  EXPECT_EQ(items->GetRect()->AnchoredPosition().Y, 0);
  const auto field = std::ranges::find_if(items->Children(), [](const Ref<SceneObject>& cell) {
    return cell->GetComponent<ShopItem>()->Model()->Entry == Shop()->GetShopItemInfo("field");
  });
  ASSERT_NE(field, items->Children().end());
  EXPECT_GE((*field)->GetRect()->WorldRect().Min().Y, viewport.Min().Y);
}

TEST_F(ShopTest, ANewEntryComesIntoViewWholeUnderAClearPartOfTheOneBefore) {
  SetLayout("");
  StartGame();
  Session::Provider::Get<IUserLevelProvider>()->SetShowRewardPopups(false);
  Await(Session::Provider::Get<IUserLevelProvider>()->IncreaseLevel());
  RunFor(1s);
  ASSERT_TRUE(Shop()->GetShopItemInfo("palm")->IsNew());
  Await(HideAllPopupsCommand().Execute());
  OpenDecorations();
  RunFor(1s);

  const Rect viewport = Scene::Find("ShopPopupModel/List/Viewport")->GetRect()->WorldRect();
  std::vector<Rect> cells;
  for (const auto& cell : Scene::Find("ShopPopupModel/List/Viewport/Items")->Children())
    if (cell->IsActiveSelf()) cells.push_back(cell->GetRect()->WorldRect());
  // After the decorations that level 1 sells.
  const auto& tabs = Shop()->ShopTabInfos();
  const auto decors = std::ranges::find_if(tabs, [](const auto& tab) {
    return std::ranges::find(tab->GetShopItemInfos(), Shop()->GetShopItemInfo("palm")) != tab->GetShopItemInfos().end();
  });
  ASSERT_NE(decors, tabs.end());
  // Rewards that the shop only places are listed while the player holds one.
  const size_t palm = std::ranges::count_if((*decors)->GetShopItemInfos(), [](const auto& entry) {
    return entry->UnlockLevel() < Shop()->GetShopItemInfo("palm")->UnlockLevel() && !entry->ShowOnlyWhenInStorage();
  });
  ASSERT_GT(palm, 0u);
  ASSERT_GT(cells.size(), palm);
  EXPECT_LE(cells[palm].Max().Y, viewport.Max().Y);
  EXPECT_GE(cells[palm].Min().Y, viewport.Min().Y);
  // Enough of it to read as the list going on upwards, and no sliver.
  EXPECT_GE(viewport.Max().Y - cells[palm - 1].Min().Y, cells[palm - 1].Height / 4);
}

// Where the offered item stands on the screen, with its arrows.
Rect OfferOnScreen() {
  const auto mover = Scene::FindFirst<FriendlyLocationItemMover>();
  if (!mover) return {};
  std::optional<Rect> world;
  for (const auto& renderer : mover->Owner()->GetComponentsInChildren<Renderer>())
    if (renderer->IsEnabled() && renderer->LocalBounds().Width > 0)
      world = world ? world->Union(renderer->Bounds()) : renderer->Bounds();
  if (!world) return {};
  const auto camera = CameraUtility::WorldCamera();
  return Rect::FromMinMax(camera->WorldToScreenPoint({world->Min(), 0}).XY(),
                          camera->WorldToScreenPoint({world->Max(), 0}).XY());
}

// Each field of a long run is offered where the screen shows it, clear of its buttons, on free grass, and stands
// where it was offered; the fields grow as a block.
TEST_F(ShopTest, EveryFieldOfARunIsOfferedOnFreeGroundInView) {
  StartWithState(R"({ "consumables": { "level": 13, "coin": 5000 }, "quests": { "closed": ["sow_wheat", "wait_wheat",
    "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish", "fill_order"], "lastClosed": "fill_order" },
    "persistentData": { "welcome_heard": "yes" } })");
  RunFor(2s);
  Await(HideAllPopupsCommand().Execute());
  const auto entry = Shop()->GetShopItemInfo("field");
  const int limit = entry->GetMaxItemQuantity(13);
  const auto fields = [] { return Items()->TryGetLocationItems("field"); };
  ASSERT_LT(fields().size() + 10, static_cast<size_t>(limit));
  Player::Tap("TownScreen/Shop");
  Player::Tap("ShopPopupModel/Buildings");
  Player::Tap("\"Field\"");
  while (fields().size() < static_cast<size_t>(limit)) {
    RunFor(1s);
    const Sighting offered = LookFor("Mover");
    ASSERT_TRUE(offered.IsVisible) << "field " << fields().size() + 1 << " is offered " << offered.Obstacle;
    EXPECT_EQ(InterfaceEdge::CoveredArea(OfferOnScreen()), 0)
        << "field " << fields().size() + 1 << " is offered under the screen's buttons";
    std::set<std::pair<int, int>> taken;
    for (int column = 0; column < 64; ++column)
      for (int row = 0; row < 64; ++row)
        if (IsTaken({column, row})) taken.emplace(column, row);
    const size_t standing = fields().size();
    Confirm();
    ASSERT_EQ(fields().size(), standing + 1);
    const Vector2Int cell = fields().back()->Model()->AxialPosition();
    for (const Vector2Int part : {cell, cell + Vector2Int{1, 0}, cell + Vector2Int{0, 1}, cell + Vector2Int{1, 1}})
      EXPECT_FALSE(taken.contains({part.X, part.Y})) << "a field was placed over " << part.X << "," << part.Y;
    EXPECT_TRUE(LookFor(Format("item:field@{},{}", cell.X, cell.Y)).IsVisible);
  }
  Player::ExpectNo("Yes");

  // The fields make a block, not a long row.
  Vector2Int low = fields().front()->Model()->AxialPosition(), high = low;
  for (const auto& field : fields()) {
    const Vector2Int cell = field->Model()->AxialPosition();
    low = {std::min(low.X, cell.X), std::min(low.Y, cell.Y)};
    high = {std::max(high.X, cell.X + 2), std::max(high.Y, cell.Y + 2)};
  }
  const Vector2Int span = high - low;
  EXPECT_LE(std::max(span.X, span.Y), 3 * std::min(span.X, span.Y)) << span.X << " by " << span.Y << " cells";
}

// Where the middle of its kind has no room round it, a copy is offered beside another of its kind further off, not on
// the nearest free ground off the middle, which lies beside none of them.
TEST_F(ShopTest, ACopyIsOfferedBesideItsKindWhereTheMiddleOfItHasNoRoom) {
  StartSelling(R"("price": [1], "limits": {"1": 4})");
  const Vector2Int middle{26, 20}, far = middle - Vector2Int{16, 0};
  const Ref<ILocationGrid> grid = Placement::Grid();
  grid->RemoveCellMasks(far - Vector2Int{10, 10}, {40, 21}, TownLocationCellMask::Blocked);
  grid->AddCellMasks(far - Vector2Int{10, 10}, {40, 21}, TownLocationCellMask::Grass);
  const LocationItems standing = {CreateItem("bench", middle), CreateItem("bench", middle + Vector2Int{0, 1}),
                                  CreateItem("bench", far)};
  grid->AddCellMasks(middle - Vector2Int{6, 6}, {13, 13}, TownLocationCellMask::Blocked);
  FocusCameraCommand{standing.front()}.Execute().Forget();
  RunFor(1s);
  OpenDecorations();
  Player::Tap("\"Bench\"");
  RunFor(1s);
  Confirm();
  ASSERT_EQ(Benches(), 4u);
  const Vector2Int cell = Items()->TryGetLocationItems("bench").back()->Model()->AxialPosition();
  const Vector2Int apart = cell - far;
  EXPECT_LE(std::max(std::abs(apart.X), std::abs(apart.Y)), 3) << "offered at " << cell.X << "," << cell.Y;
}

// With no free ground the item is offered on taken ground, and the tick says so: nothing is placed or paid.
TEST_F(ShopTest, WithNoFreeGroundTheTickRefusesThePlace) {
  StartSelling(R"("price": [11], "limits": {"1": 2})");
  const int coins = Count("coin");
  Placement::Grid()->AddCellMasks({-60, -60}, {180, 180}, TownLocationCellMask::LocationItem);
  OpenDecorations();
  Player::Tap("\"Bench\"");
  RunFor(1s);
  Player::Expect("Mover");
  Player::Tap("Yes");
  Player::Expect("\"This spot is taken\"");
  RunFor(500ms);
  Player::Tap("No");
  RunFor(500ms);
  Player::ExpectNo("Yes");
  EXPECT_EQ(Benches(), 0u);
  EXPECT_EQ(Count("coin"), coins);
  EXPECT_FALSE(Session::Provider::Get<IInteractionProvider>()->IsDragNow());
}

// The shop's button and its tabs name their novelty markers and counts as their templates give them: a tab has one
// pair for its selected look and one for its other.
TEST(ShopTemplatesTest, TheShopButtonAndTabsTakeTheirNoveltyMarkersAndCounts) {
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "ShopUiElement", "_noveltyMarker": null,
    "_newShopItemsCount": null})")));
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "ShopTabSelector", "_selectedNoveltyMarker": null,
    "_deselectedNoveltyMarker": null, "_selectedNewShopItemsCount": null, "_deselectedNewShopItemsCount": null})")));
}

// A shop cell's template gives the looks of its price and icon, what it hides while its picture is dragged, and what
// carries a drag onto the map.
TEST(ShopTemplatesTest, AShopCellTakesItsLooksAndItsDragParts) {
  EXPECT_NO_THROW(LoadStored(Json::Parse(R"({"$type": "ShopItem", "_whiteColorFontMaterial": {},
    "_redColorFontMaterial": { "Tint": "#d9453b" }, "_iconGrayscaleFontMaterial": { "IsGrey": true },
    "_iconDefaultMaterial": {}, "_dragInterceptorPrefab": null, "_dragDisableObject": null})")));
}

}  // namespace

}  // namespace Tidewell
