#include <numeric>

#include "base/bytes/files.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/economy/animals/animal_prices.h"
#include "game/economy/animals/yard_animal_view.h"
#include "game/economy/animals/yard_state.h"
#include "game/economy/animals/yard_state_config.h"
#include "game/economy/animals/yard_view.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/profile/items/contract.h"
#include "tests/game/economy/livestock_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

class YardTest : public LivestockTest {
protected:
  static Ref<YardState> Coop() { return StateOf<YardState>("chicken_coop"); }
  static Ref<ContractConfig> Egg() { return Assets::Load<ContractConfig>("Contracts/egg"); }

  void BuildCoopWithHens(int count) {
    CreateItem("chicken_coop", Here);
    for (int hen = 0; hen < count; ++hen) Await(Coop()->OnAddAnimalClick());
  }

  // Ready, producing and hungry, as one letter for each hen.
  static std::string Hens() {
    std::string hens;
    for (const auto& contract : Item("chicken_coop")->Model()->Contracts())
      hens += contract->IsCompleted() ? 'r' : contract->IsProcessing() ? 'p' : 'h';
    return hens;
  }
};

TEST_F(YardTest, PricesRiseAcrossYardsAndAFullYardSellsNothing) {
  SetCount("coin", 100'000);
  CreateItem("chicken_coop", Here);
  const int maximum = Coop()->Config().MaxAnimalsCount();
  const std::vector<int>& prices = Coop()->Config().AnimalCosts();
  ASSERT_GT(prices.size(), size_t(maximum)) << "the second yard's first hen needs a price of its own";
  for (int hen = 0; hen < maximum + 2; ++hen) Await(Coop()->OnAddAnimalClick());
  EXPECT_EQ(Hens(), std::string(maximum, 'h'));
  EXPECT_EQ(Count("coin"), 100'000 - std::accumulate(prices.begin(), prices.begin() + maximum, 0));

  const auto second = Cast<YardState>(CreateItem("chicken_coop", Beside)->RawState());
  EXPECT_EQ(second->GetAnimalCost(), prices.at(maximum));
  Await(second->OnAddAnimalClick());
  EXPECT_EQ(Count("coin"), 100'000 - std::accumulate(prices.begin(), prices.begin() + maximum + 1, 0));
  EXPECT_EQ(second->GetAnimalCost(), PriceOfNext(prices, maximum + 1));
}

// A yard whose list of cells ends before its grid does has no usable cells past the list's end.
TEST_F(YardTest, CellsPastTheEndOfTheYardsListTakeNoAnimal) {
  AddAsset("ShortYard.json", R"({ "size": [10, 10],
    "components": [{ "$type": "YardView", "_animal": "Animals/hen", "_cellsColSize": 3, "_cellsRowsSize": 3,
                     "_cellTransforms": ["@A", "@B"] }],
    "children": [{ "name": "A" }, { "name": "B", "position": [1, 0] }] })");
  const auto yard = Assets::Load<SceneObject>("ShortYard")->Instantiate()->GetComponent<YardView>();
  for (int hen = 1; hen <= 3; ++hen) yard->AddAnimal(hen, AnimalState::Hungry, "");
  EXPECT_EQ(yard->AnimalsCount(), 2);
  EXPECT_EQ(TakeErrors("no place for animal 3"), 1);
}

TEST_F(YardTest, HensKeepTheirStatesOverARestartAndEachLaysOnce) {
  BuildCoopWithHens(3);
  SetCount("chicken_feed", 2 * Egg()->FirstConsumable()->Count);
  for (int feed = 0; feed < 2; ++feed) Await(Coop()->OnFeedAnimalClick({}));
  Await(Coop()->CompleteSpeedUp());
  SaveAndRestart();
  EXPECT_EQ(Hens(), "rph");
  SaveAndRestart(Egg()->Duration());
  EXPECT_EQ(Hens(), "rrh");

  for (int tap = 0; tap < 4; ++tap) Coop()->OnCollectAnimalClick({}).Forget();
  RunFor(1s);
  EXPECT_EQ(Count("egg"), 2 * Egg()->GetMainReward()->Count());
  EXPECT_EQ(Hens(), "hhh");
}

// The feed dragged onto a hungry hen feeds her. Without any, it offers to buy some, as a tap on the feed does, once
// for the drag, whether it reaches the hen or only her yard (its corner, where she does not stand).
TEST_F(YardTest, TheFeedDraggedOntoTheYardFeedsAHungryHenOrOffersTheFeed) {
  BuildCoopWithHens(1);
  const int henUid = Item("chicken_coop")->Model()->Contracts().front()->Uid();
  const auto onTheHen = [&] {
    const auto hen = Cast<YardView>(Coop()->View())->GetAnimalObject(henUid);
    const Vector3 at = CameraUtility::WorldCamera()->WorldToScreenPoint(hen->Position());
    // A point of the screen is counted from its top, as in a screenshot.
    return Format("{},{}", static_cast<int>(at.X), static_cast<int>(Screen::Height() - at.Y));
  };
  struct Case {
    int Feed;
    bool OntoTheHen;
    const char* Hens;
  };
  for (const auto [feed, ontoTheHen, hens] : {Case{1, true, "p"}, Case{0, true, "h"}, Case{0, false, "h"}}) {
    SCOPED_TRACE(Format("{} feed, onto the {}", feed, ontoTheHen ? "hen" : "yard"));
    SetCount("chicken_feed", feed);
    Player::Tap("item:chicken_coop");
    RunFor(1s);
    Player::Drag({"YardBubbleModel/Feed", ontoTheHen ? onTheHen() : Format("cell:{},{}", Here.X, Here.Y)});
    EXPECT_EQ(Hens(), hens);
    if (feed > 0) {
      Player::ExpectNo("NotEnoughToolPopupModel");
      Await(Coop()->CompleteSpeedUp());
      Coop()->OnCollectAnimalClick({}).Forget();
      RunFor(1s);
      continue;
    }
    Player::Expect("NotEnoughToolPopupModel");
    Player::ExpectNo("NotEnoughToolPopupModel#2");
    Player::Back();
    Player::ExpectNo("NotEnoughToolPopupModel");
  }
}

// Short of feed, the packs for diamonds ask before they pay, and the words that ask stand below the price, where they
// leave the pack's amount in sight.
TEST_F(YardTest, AnArmedPackOfFeedAsksBelowItsPriceAndLeavesItsAmountInSight) {
  BuildCoopWithHens(1);
  SetCount("chicken_feed", 0);
  SetCount("diamond", 20);
  Coop()->OnFeedAnimalClick({}).Forget();
  Player::Expect("NotEnoughToolPopupModel");
  Player::Wait(1s);
  const std::string packs = "NotEnoughToolPopupModel/Body/Well/Packs/";
  const std::string price = packs + "Buy#2";
  Player::Tap(price);
  Player::Expect("\"Tap again to pay\"");
  EXPECT_EQ(Count("diamond"), 20);
  // Points count from the bottom.
  EXPECT_LT(LookFor("\"Tap again to pay\"").Point.Y, LookFor(price).Point.Y);
  Player::Expect(packs + "Count#2");
}

// The speed-up's price is that of the hen nearest to laying, which may lay while the player is in the bank for the
// diamonds: then nothing is charged, and the other hen is not finished in its place.
TEST_F(YardTest, AHenThatLaysWhileItsSpeedUpWaitsForTheBankIsNotCharged) {
  BuildCoopWithHens(2);
  SetCount("chicken_feed", 2 * Egg()->FirstConsumable()->Count);
  Await(Coop()->OnFeedAnimalClick({}));
  RunFor(Egg()->Duration() / 2);
  Await(Coop()->OnFeedAnimalClick({}));
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  const Task<> speedUp = Coop()->CompleteSpeedUp();
  Player::Reach("OfferBankPopupModel");
  RunFor(Egg()->Duration() / 2 + 1s);
  ASSERT_EQ(Hens(), "rp");
  EXPECT_EQ(BuyFirstDiamondPack(), 0);
  EXPECT_GT(Count("diamond"), 0);
  EXPECT_TRUE(speedUp.IsDone());
  EXPECT_EQ(Hens(), "rp");
}

// A second press of the speed-up while the first waits for the bank is ignored: one hen is finished, for one price.
TEST_F(YardTest, ASecondSpeedUpWhileTheFirstPaysIsIgnored) {
  BuildCoopWithHens(2);
  SetCount("chicken_feed", 2 * Egg()->FirstConsumable()->Count);
  for (int hen = 0; hen < 2; ++hen) Await(Coop()->OnFeedAnimalClick({}));
  SetCount("diamond", 0);
  SetCount("booster_speedup", 0);
  const Task<> first = Coop()->CompleteSpeedUp();
  const Task<> second = Coop()->CompleteSpeedUp();
  Player::Reach("OfferBankPopupModel");
  EXPECT_EQ(BuyFirstDiamondPack(), Egg()->TimeCostsConfig->GetCost(Egg()->Duration()));
  EXPECT_TRUE(first.IsDone() && second.IsDone());
  EXPECT_EQ(std::ranges::count(Hens(), 'r'), 1);
}

TEST_F(YardTest, FeedingAllStopsAtTheShortageAndAnOpenOfferIsNotMadeTwice) {
  BuildCoopWithHens(4);
  SetCount("chicken_feed", 2 * Egg()->FirstConsumable()->Count);
  const Task<> round = Coop()->FeedAllAnimals();
  RunFor(1s);
  EXPECT_EQ(Hens(), "pphh");
  EXPECT_TRUE(Coop()->OnFeedAnimalClick({}).IsDone());

  Player::Tap("Close");
  EXPECT_THROW(Await(round), CancelledError);
  Player::ExpectNo("Close");
  EXPECT_EQ(Hens(), "pphh");
  EXPECT_EQ(Count("chicken_feed"), 0);
}

TEST_F(YardTest, AnAnimalBoughtWhileAnotherIsBeingPaidForIsIgnored) {
  SetCount("coin", 100'000);
  BuildCoopWithHens(1);
  const int maximum = Coop()->Config().MaxAnimalsCount();
  while (Hens().size() < size_t(maximum - 1)) Await(Coop()->OnAddAnimalClick());
  const int price = Coop()->GetAnimalCost();

  SetCount("coin", 0);
  const Task<> first = Coop()->OnAddAnimalClick();
  Player::Expect("Confirm");
  SetCount("coin", 100'000);
  EXPECT_TRUE(Coop()->OnAddAnimalClick().IsDone());
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");
  Await(first);

  EXPECT_EQ(Hens().size(), size_t(maximum));
  EXPECT_EQ(Count("coin"), 100'000 - price);
}

// The coins that the player buys for it are kept; the animal's price is not taken.
TEST_F(YardTest, AYardStoredWhileItsAnimalIsBeingPaidForCostsNothing) {
  CreateItem("chicken_coop", Here);
  const int price = Coop()->GetAnimalCost();
  SetCount("coin", 0);
  const Task<> purchase = Coop()->OnAddAnimalClick();
  Player::Expect("Confirm");
  Await(RemoveLocationItemCommand{Town(), {Item("chicken_coop")}}.Execute());
  Player::Tap("Confirm");  // The first tap arms the diamond purchase.
  Player::Tap("Confirm");

  EXPECT_THROW(Await(purchase), CancelledError);
  EXPECT_EQ(Count("coin"), price);
  EXPECT_TRUE(Items()->TryGetLocationItems("chicken_coop").empty());
}

TEST_F(YardTest, AYardStoredWhileItsFeedIsBeingBoughtUsesNone) {
  BuildCoopWithHens(1);
  const int hen = Item("chicken_coop")->Model()->Contracts().at(0)->Uid();
  SetCount("chicken_feed", 0);
  const int diamonds = Count("diamond");
  const Task<> feeding = Coop()->OnFeedAnimalClick(hen);
  Player::Expect("Buy");
  Await(RemoveLocationItemCommand{Town(), {Item("chicken_coop")}}.Execute());
  for (int tap = 0; tap < 2; ++tap) Player::Tap("Buy");

  EXPECT_THROW(Await(feeding), CancelledError);
  EXPECT_LT(Count("diamond"), diamonds);
  EXPECT_EQ(Count("chicken_feed"), 1);
}

// The coop's state gives the feed, so one that is left while the player buys it (here it restarts, as after a change
// from the server) takes none: the feed bought is kept, and the coop's new state feeds the hen with it.
TEST_F(YardTest, ACoopLeftWhileItsFeedIsBeingBoughtUsesNone) {
  BuildCoopWithHens(1);
  const int hen = Item("chicken_coop")->Model()->Contracts().at(0)->Uid();
  SetCount("chicken_feed", 0);
  const Ref<YardState> left = Coop();
  const Task<> feeding = left->OnFeedAnimalClick(hen);
  Player::Expect("Buy");
  Await(Item("chicken_coop")->SwitchState(left->StateId()));
  ASSERT_NE(Coop(), left);
  for (int tap = 0; tap < 2; ++tap) Player::Tap("Buy");

  EXPECT_THROW(Await(feeding), CancelledError);
  EXPECT_EQ(Hens(), "h");
  EXPECT_EQ(Count("chicken_feed"), 1);
  Await(Coop()->OnFeedAnimalClick(hen));
  EXPECT_EQ(Hens(), "p");
  EXPECT_EQ(Count("chicken_feed"), 0);
}

TEST_F(YardTest, AFeedRepeatedWhileTheFirstIsBeingPaidForIsIgnoredUntilThatEnds) {
  BuildCoopWithHens(1);
  const int hen = Item("chicken_coop")->Model()->Contracts().at(0)->Uid();
  SetCount("chicken_feed", 0);
  const Task<> first = Coop()->OnFeedAnimalClick(hen);
  Player::Expect("Buy");
  SetCount("chicken_feed", 5);
  EXPECT_TRUE(Coop()->OnFeedAnimalClick(hen).IsDone());
  EXPECT_EQ(Hens(), "h");
  EXPECT_EQ(Count("chicken_feed"), 5);

  Player::Tap("Close");
  EXPECT_THROW(Await(first), CancelledError);
  Await(Coop()->OnFeedAnimalClick(hen));
  EXPECT_EQ(Hens(), "p");
  EXPECT_LT(Count("chicken_feed"), 5);
}

// How far a picture stands from its greyed copy: the mean difference of its opaque pixels, in parts of full intensity.
float DistanceFromGrey(const Sprite& sprite) {
  const Bitmap& art = sprite.BitmapFor({64, 64}, Picture::Fit::Exact);
  const Bitmap& grey = art.Grey();
  double difference = 0;
  double weight = 0;
  for (int y = 0; y < art.Height(); ++y)
    for (int x = 0; x < art.Width(); ++x) {
      const Color colour = art.ColorAt(x, y);
      const Color greyed = grey.ColorAt(x, y);
      difference += std::abs(colour.R - greyed.R) + std::abs(colour.G - greyed.G) + std::abs(colour.B - greyed.B);
      weight += 3 * colour.A;
    }
  return weight > 0 ? static_cast<float>(difference / weight) : 0;
}

// A yard's bubble greys its feed and its basket or bucket while they can do nothing: each must look other than grey
// while it can be used, or a bucket of milk ready to collect reads as nothing to collect.
TEST_F(YardTest, AYardsFeedAndCollectingToolLookOtherThanGreyWhileTheyCanBeUsed) {
  for (const std::string uid : {"chicken_coop", "cow_shed"}) {
    const auto config = Assets::Load<BaseLocationItemConfig>("LocationItems/" + uid);
    const auto yard = config->GetStateConfigs<YardStateConfig>().at(0);
    for (const auto& [tool, sprite] :
         {std::pair{"feed", yard->FeedSlotSprite()}, {"collect", yard->CollectSlotSprite()}}) {
      ASSERT_TRUE(sprite) << uid << "'s " << tool;
      EXPECT_GT(DistanceFromGrey(*sprite), 0.1f) << uid << "'s " << tool;
    }
  }
}

// A coop dressed for a running booster: its hens wear the boosted look while one of its kind runs, and their usual
// look otherwise; a yard that names no such looks is told none.
class BoostedLookYardTest : public YardTest {
protected:
  void SetUp() override {
    const std::string path = "economy/animals/LocationItems/chicken_coop.json";
    std::string coop = ReadFile("content/" + path).value();
    const std::string traits = R"("_traits": [)";
    coop.insert(coop.find(traits) + traits.size(),
                R"({ "$type": "TemporarySkinBoosterTrait", "_kind": "storage_boost", "_boostedSkinName": "festive",
                     "_defaultSkinName": "default" },)");
    SetContent(path, coop);
    const std::string skeleton = "economy/animals/Skeletons/YardAnimal.json";
    std::string hen = ReadFile("content/" + skeleton).value();
    const std::string skins = R"("_skins": { "default": {})";
    hen.replace(hen.find(skins), skins.size(),
                R"("_skins": { "default": {}, "festive": { "body": { "color": "#ffd700" } })");
    SetContent(skeleton, hen);
    YardTest::SetUp();
  }

  static std::string HenSkin() {
    const auto hen = Scene::FindFirst<YardAnimalView>()->Owner()->GetComponentInChildren<SkeletonAnimation>();
    return hen->GetSkeleton()->Skin();
  }
};

TEST_F(BoostedLookYardTest, AYardShowsItsBoostedLookOnlyWhileABoosterOfItsKindRuns) {
  BuildCoopWithHens(1);
  CreateItem("cow_shed", Here + Vector2Int{6, 0});
  using Look = std::optional<std::string>;
  EXPECT_EQ(Await(BoosterUtility::GetBoostedSkin(Item("chicken_coop"))), Look{"default"});
  EXPECT_EQ(Await(BoosterUtility::GetBoostedSkin(Item("cow_shed"))), Look{});

  Await(ActivateTemporaryBoosterCommand{"booster_storage", "", 1h}.Execute());
  EXPECT_EQ(Await(BoosterUtility::GetBoostedSkin(Item("chicken_coop"))), Look{"festive"});
  RunFor(1s);
  EXPECT_EQ(HenSkin(), "festive");
  RunFor(2h);
  EXPECT_EQ(Await(BoosterUtility::GetBoostedSkin(Item("chicken_coop"))), Look{"default"});
  EXPECT_EQ(HenSkin(), "default");
}

}  // namespace
}  // namespace Tidewell
