/*
 * Tests storage capacity from the rules up to the screen: which goods fit, which level a capacity
 * stands for, how an upgrade is paid for, and how the popups and the storage card behave. The
 * fixture replaces the silo's level table before the game starts, and most tests then begin from
 * an emptied silo of 100 with materials for one upgrade. Tests that need a price read it from the
 * content through NextSiloStep before upgrading, then compare counts, messages or scene objects.
 * Several press twice in one moment to show that a payment happens once.
 */
#include <set>

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/text_label.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/consumable_quantity_info.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/storage/check_storage_fullness_command.h"
#include "game/economy/storage/popups/storage_upgrade_bottom_popup.h"
#include "game/economy/storage/popups/storage_upgrade_popup.h"
#include "game/economy/storage/storage_configs.h"
#include "game/economy/storage/storage_provider.h"
#include "game/economy/storage/storage_utility.h"
#include "game/location/camera/camera_utility.h"
#include "game/location_items/pivots/pivot.h"
#include "game/profile/state/state_messages.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/text_target.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"
#include "tools/pack_builder/content_files.h"

namespace Tidewell {
namespace {

class StorageTest : public ProfileTest {
protected:
  // The silo's levels and the materials at hand are the test's own, so the starter content may change.
  StorageTest() {
    // Flag 4 is the silo's kind. No upgrade step asks for kelp, so a test can fill the silo with
    // it without changing a price.
    SetContent("test/Consumables/kelp.json", R"({"$type": "ItemConsumableConfig", "_storageKind": {"_flags": 4}})");
    // The first level has no price, as it is where the silo starts. Three paid steps follow, to
    // 200, 350 and 2600, which is as many as the longest test loops below use up.
    SetContent("economy/storage/Storage/SiloLevels.json", R"({"$type": "StorageUpgradesConfig", "UpgradesInfo": [
      {"_capacity": 100},
      {"_capacity": 200, "_upgradePriceInfos": [{"_itemConsumableConfig": "Consumables/plank", "_count": 1},
        {"_itemConsumableConfig": "Consumables/bolt", "_count": 1}, {"_itemConsumableConfig": "Consumables/rope", "_count": 1}]},
      {"_capacity": 350, "_upgradePriceInfos": [{"_itemConsumableConfig": "Consumables/plank", "_count": 2},
        {"_itemConsumableConfig": "Consumables/corn", "_count": 12}]},
      {"_capacity": 2600, "_upgradePriceInfos": [{"_itemConsumableConfig": "Consumables/plank", "_count": 7}]}]})");
  }

  // The same uid may appear more than once; each pair becomes its own attachment, and adding them
  // up is left to the provider. The result is null when none of the goods takes up storage, as
  // with coins.
  Ref<IStorageRequirement> Needing(const std::vector<std::pair<std::string, int>>& goods) {
    std::vector<Ref<IItemConsumableAttachment>> attachments;
    for (const auto& [uid, count] : goods)
      attachments.push_back(New<ItemConsumableAttachment>(
          Await(LoadConsumableConfigCommand<ItemConsumableConfig>(uid).Execute()), count));
    return Session::Provider::Get<IStorageProvider>()->CreateStorageRequirement(attachments);
  }

  // Gives the key of the storage that has no room for the goods, or an empty string when they all
  // fit.
  std::string Refusal(const std::vector<std::pair<std::string, int>>& goods) {
    const auto full = Session::Provider::Get<IStorageProvider>()->GetStorageFullness(Needing(goods));
    return full ? full->FullnessKey : "";
  }

  void StartWithEmptySilo() {
    StartGame();
    // These crops count towards the silo, so any left over would shift the sums that the tests
    // work out against 100.
    for (const char* crop : {"tomato", "corn"}) SetCount(crop, 0);
    SetCount("silo_capacity", 100);
    // One rope is just enough for the first step, which leaves 2 planks, 1 bolt and no rope.
    for (const auto& [material, count] : {std::pair{"plank", 3}, {"bolt", 2}, {"rope", 1}}) SetCount(material, count);
  }

  // Starts from a tap on the silo in the map, which is why the loops below wait for the materials
  // to disappear before they come back here.
  void OpenSiloUpgrade() {
    Player::Tap("item:silo");
    Player::Tap("Enlarge");
    Player::Expect("Materials");
  }

  // The silo's next step, as the content prices it.
  struct Step {
    std::vector<ConsumableInfo> Price;
    int Capacity = 0;
  };

  Step NextSiloStep() {
    const auto levels =
        Await(StorageUtility::GetStorageConfigsContainer(StorageKind::Silo()))->GetStorageUpgradesConfig();
    // Offset 1 is counted from the present capacity, so this must be read before the upgrade: at
    // 100 it gives the step to 200, and once that is paid, the step to 350. At the last level it
    // gives that level again.
    const auto next = Await(StorageUtility::GetRelativeStorageUpgradeInfo(levels, StorageKind::Silo(), 1));
    Step step{.Capacity = next->Capacity()};
    for (const ConsumableQuantityInfo& entry : next->UpgradePriceInfos())
      step.Price.push_back({Await(entry.TryLoadConsumableConfig<ItemConsumableConfig>()), entry.Count()});
    return step;
  }

  // Presses a button of the open popup at once, without a frame in between.
  static void Press(const std::string& path) {
    const auto object = Scene::Find(path);
    // A confirm button is confirmed directly, skipping the first of the two taps that a player
    // needs to buy. The path must exist, as the object found is used unchecked.
    if (const auto confirm = object->GetComponent<ConfirmButton>())
      confirm->Confirm();
    else
      object->GetComponent<Button>()->OnClick.Invoke();
  }
};

TEST_F(StorageTest, KindsMatchByASharedStorageAndOnlyTheTwoStoragesHaveNames) {
  // 6 is binary 110, which holds the silo's bit, 4, and shares its other bit with the products.
  const StorageKind both(6), none(0);
  EXPECT_TRUE(both.Intersect(StorageKind::Products()) && both.Intersect(StorageKind::Silo()));
  // Matching needs a bit in common, so an empty kind does not match even itself.
  EXPECT_FALSE(none.Intersect(none) || none.Intersect(both));
  // A valid kind has at most one bit set. The top bit alone passes although it makes the int
  // negative, while 6 has two bits and -1 has all of them.
  EXPECT_TRUE(none.IsValid() && StorageKind::Silo().IsValid() && StorageKind(1 << 31).IsValid());
  EXPECT_FALSE(both.IsValid() || StorageKind(-1).IsValid());

  EXPECT_EQ(StorageKind::Products().StorageToString(), "productsStorage");
  EXPECT_EQ(StorageKind::Silo().StorageToString(), "siloStorage");
  // The named kinds must have logged nothing, so that the errors counted next belong to the
  // unnamed ones. Each pass expects 1 again because taking the errors also clears them.
  EXPECT_EQ(TakeErrors(), 0);
  for (const StorageKind unnamed : {both, none}) {
    EXPECT_EQ(unnamed.StorageToString(), "");
    EXPECT_EQ(TakeErrors("Unknown Storage"), 1);
  }
}

TEST_F(StorageTest, GoodsFitUpToTheCapacityAndTheFirstFullStorageIsNamed) {
  StartWithEmptySilo();
  SetCount("kelp", 90);
  // The two lots of kelp are added together: 90 + 4 + 6 is exactly 100 and fits, while 90 + 5 + 6
  // in the next check is 101 and does not.
  EXPECT_EQ(Refusal({{"kelp", 4}, {"plank", 1}, {"kelp", 6}}), "");
  EXPECT_EQ(Refusal({{"kelp", 5}, {"plank", 1}, {"kelp", 6}}), "storage.silo.full");
  // Both storages are too small here, and the barn is the one named because its goods come first.
  EXPECT_EQ(Refusal({{"plank", 500}, {"kelp", 11}}), "storage.barn.full");
  EXPECT_FALSE(Needing({{"coin", 1'000'000}}));

  RestartGame();
  // The kelp held must be counted again after a restart: 90 + 11 is too much, then 89 + 11 just
  // fits.
  EXPECT_EQ(Refusal({{"kelp", 11}}), "storage.silo.full");
  SetCount("kelp", 89);
  EXPECT_EQ(Refusal({{"kelp", 11}}), "");
}

TEST_F(StorageTest, AFurtherCapacityConsumableCountsAtOnce) {
  SetContent("test/Consumables/silo_annex.json", R"({"$type": "ConsumableConfig"})");
  // One container now covers both kinds, 2 + 4, and takes its capacity from the new consumable
  // instead of silo_capacity.
  SetContent("economy/storage/Storage/Settings.json",
             R"({"$type": "StorageConsumableConfig", "_storageConfigsContainers": [
      {"_storageKind": {"_flags": 6}, "_consumableCapacityUpgradeId": "silo_annex", "_storageFullnessKey": "storage.silo.full"}]})");
  StartWithEmptySilo();
  // With none of the annex held the capacity is 0, and such a storage is full even for a request
  // of 0.
  EXPECT_EQ(Refusal({{"kelp", 0}}), "storage.silo.full");
  SetCount("silo_annex", 25);
  EXPECT_EQ(Refusal({{"kelp", 25}}), "");
}

TEST_F(StorageTest, TheLevelFollowsFromTheCapacity) {
  StartWithEmptySilo();
  const auto levels =
      Await(StorageUtility::GetStorageConfigsContainer(StorageKind::Silo()))->GetStorageUpgradesConfig();
  // A capacity between two levels counts as the lower one, so 349 is still the level of 200 and
  // its next is 350. Below the first level counts as the first, and offsets that run past either
  // end stop there: 9000 with 1 gives 2600, 350 with -5 gives 100.
  for (const auto& [capacity, offset, expected] :
       {std::tuple{40, 0, 100}, {349, 0, 200}, {349, 1, 350}, {9000, 1, 2600}, {350, -5, 100}}) {
    SetCount("silo_capacity", capacity);
    EXPECT_EQ(Await(StorageUtility::GetRelativeStorageUpgradeInfo(levels, StorageKind::Silo(), offset))->Capacity(),
              expected);
  }
}

TEST_F(StorageTest, AFullSiloOffersItsUpgradeUntilThereIsRoom) {
  StartWithEmptySilo();
  SetCount("kelp", 100);
  // True means that the goods were refused and the popup was shown.
  EXPECT_TRUE(Await(CheckStorageFullnessCommand{Needing({{"kelp", 1}})}.Execute()));
  Player::Expect("\"Silo: no more room\"");
  Player::Tap("Enlarge");
  Player::Tap("Upgrade");
  Player::ExpectNo("\"no more room\"");

  // The silo now holds 200, so 100 more kelp on top of the 100 inside fit exactly.
  EXPECT_FALSE(Await(CheckStorageFullnessCommand{Needing({{"kelp", 100}})}.Execute()));
  EXPECT_EQ(Count("silo_level"), 1);
  EXPECT_EQ(Count("rope"), 0);
}

TEST_F(StorageTest, MissingMaterialsAreBoughtOnceAndACellWithNothingMissingIsFree) {
  StartWithEmptySilo();
  for (const char* material : {"plank", "bolt", "rope"}) SetCount(material, 0);
  const int diamonds = Count("diamond");
  const Step step = NextSiloStep();
  std::vector<ConsumableInfo> missing;
  // Planks are left out of the price because one is handed over below, once the popup is open.
  for (const ConsumableInfo& entry : step.Price)
    if (entry.ItemConsumableConfig->Uid() != "plank") missing.push_back(entry);
  const int price = ConsumableUtility::GetDiamondPriceWithInflation(missing);
  ASSERT_GT(price, 0);
  OpenSiloUpgrade();

  SetCount("plank", 1);
  // Two taps would carry a purchase through, but the first cell is the planks', and nothing is
  // missing there any more.
  for (int tap = 0; tap < 2; ++tap) Player::Tap("Buy");
  EXPECT_EQ(Count("diamond"), diamonds);
  EXPECT_EQ(Count("plank"), 1);

  // The first tap asks and the second confirms.
  for (int tap = 0; tap < 2; ++tap) Player::Tap("BuyAll");
  Player::ExpectNo("Materials");
  EXPECT_EQ(Count("diamond"), diamonds - price);
  EXPECT_EQ(Count("silo_capacity"), step.Capacity);
  EXPECT_EQ(Count("plank") + Count("bolt") + Count("rope"), 0);
}

TEST_F(StorageTest, ARefusedPriceTakesNothing) {
  StartWithEmptySilo();
  OpenSiloUpgrade();
  const int planks = Count("plank");
  // The rope is taken away after the popup has opened, with planks and bolts still at hand, so a
  // payment made material by material would show up as missing planks.
  SetCount("rope", 0);
  SetCount("diamond", 0);
  Player::Tap("Upgrade");
  RunFor(1s);
  Player::Back();
  RunFor(1s);
  EXPECT_EQ(Count("plank"), planks);
  EXPECT_EQ(Count("silo_capacity"), 100);
}

// A popup whose template leaves out the booster's badge says for which storage, since every storage has a booster.
TEST_F(StorageTest, APopupWithoutItsBoosterBadgeNamesTheStorage) {
  const std::string path = "economy/storage/StoragePopupModel.json";
  std::string popup = ReadContentFolder("content").at(path);
  const std::string badge = R"("_boosterBadge": "@Booster",)";
  // Without this check a changed template would make the replace below throw instead of failing
  // with a clear message.
  ASSERT_NE(popup.find(badge), std::string::npos);
  SetContent(path, popup.replace(popup.find(badge), badge.size(), ""));
  StartWithEmptySilo();
  Player::Tap("item:silo");
  Player::Expect("Enlarge");
  EXPECT_EQ(TakeErrors("Booster badge is unassigned for storage popup: 4"), 1) << "the silo's kind";
}

// The full-storage popup's button opens one upgrade popup, however often it is pressed, until that one has gone.
TEST_F(StorageTest, TheFullStoragePopupOpensOneUpgradePopupAtATime) {
  StartWithEmptySilo();
  const auto full = New<StorageUpgradeBottomPopupModel>();
  full->Storage = Await(StorageUtility::GetStorageConfigsContainer(StorageKind::Silo()));
  Await(ShowElementCommand(full, true).Execute());
  RunFor(1s);
  // Inactive popups are counted too, so a second one hidden beneath the first would not go
  // unnoticed.
  const auto upgradePopups = [] { return Scene::FindAll<StorageUpgradePopup>(Inactive::Include).size(); };
  // Held, as the bottom popup goes under the upgrade popup at once.
  const auto enlarge =
      Scene::Find(Scene::FindFirst<StorageUpgradeBottomPopup>()->GetSceneObject()->Path() + "/Body/Enlarge")
          ->GetComponent<Button>();
  const auto press = [&] { enlarge->OnClick.Invoke(); };
  for (int round = 0; round < 2; ++round) {
    // Two presses come in the same moment and a third when the popup is already up, which covers
    // both the opening and the open state.
    press();
    press();
    RunFor(1s);
    press();
    RunFor(1s);
    EXPECT_EQ(upgradePopups(), 1u) << round;
    Player::Expect("Materials");
    Scene::FindFirst<StorageUpgradePopup>()->Hide();
    RunFor(1s);
    EXPECT_EQ(upgradePopups(), 0u) << "and once it has gone, the button opens it again";
    EXPECT_TRUE(Scene::FindFirst<StorageUpgradeBottomPopup>()) << "the bottom popup stays";
  }
}

TEST_F(StorageTest, PressesWhileAnUpgradeIsBeingPaidForAreIgnored) {
  StartWithEmptySilo();
  const char* const upgrade = "PopupLayer/StorageUpgradePopupModel/Upgrade";
  const char* const buyAll = "PopupLayer/StorageUpgradePopupModel/BuyAll";
  const char* const buyCell = "PopupLayer/StorageUpgradePopupModel/Materials/Buy";
  // Enough materials for two upgrades, or none; then two presses in one moment.
  const std::tuple<int, const char*, const char*> cases[] = {
      {2, upgrade, upgrade}, {0, buyAll, buyAll}, {0, buyAll, buyCell}};
  for (const auto& [prices, first, second] : cases) {
    const Step step = NextSiloStep();
    for (const ConsumableInfo& entry : step.Price) SetCount(entry.ItemConsumableConfig->Uid(), entry.Count * prices);
    SetCount("diamond", 100'000);
    const int diamondPrice = ConsumableUtility::GetDiamondPriceWithInflation(step.Price);
    OpenSiloUpgrade();
    Press(first);
    Press(second);
    RunFor(2s);
    Player::ExpectNo("Materials");

    EXPECT_EQ(Count("silo_capacity"), step.Capacity) << first << ", then " << second;
    // Holding two prices, the player spends one and no diamonds; holding none, the full diamond
    // price goes once and the bought materials are used up.
    EXPECT_EQ(Count("diamond"), 100'000 - (prices ? 0 : diamondPrice)) << first << ", then " << second;
    for (const ConsumableInfo& entry : step.Price)
      EXPECT_EQ(Count(entry.ItemConsumableConfig->Uid()), prices ? entry.Count : 0)
          << entry.ItemConsumableConfig->Uid();
  }
}

// The card that says how full a storage is, shown as goods come in, stands above the bubbles of the map beneath it.
TEST_F(StorageTest, TheCardOfAStorageIsDrawnAboveTheBubblesOfTheMap) {
  StartWithEmptySilo();
  SetCount("corn", 5);
  Player::Expect("SiloCard");
  RunFor(1s);
  const auto card = Scene::Find("UiContainer/ScreenLayer/TownScreen/Notifier/SiloCard");
  ASSERT_TRUE(card);
  const Sighting before = LookFor(*card);
  // Unless the card is in view before the bubble comes, finding no obstacle afterwards would prove
  // nothing.
  ASSERT_TRUE(before.IsVisible);

  // A bubble that stands on a spot just below the card, so that its body lies over the card.
  const auto spot = SceneObject::Create("Spot");
  spot->SetPosition(CameraUtility::GetWorldPositionInWorld(before.Point + Vector2(0, -45)));
  const auto bubble = New<ClickableBubbleModel>();
  bubble->GetPivot = [pivot = spot->AddComponent<ElementPivot>()] { return pivot; };
  Await(ShowElementCommand(bubble, false).Execute());
  // Another change keeps the card up while the bubble appears.
  SetCount("corn", 6);
  RunFor(500ms);
  Player::Expect("ClickableBubbleModel");
  EXPECT_EQ(LookFor(*card).Obstacle, "");
}

// An upgrade whose materials were all bought for diamonds says so as it takes them, where one that used some of the
// player's own says nothing; the materials bought come in as the upgrade's, and each upgrade is announced.
TEST_F(StorageTest, AnUpgradeSaysWhetherOnlyDiamondsPaidForItsMaterials) {
  using enum ConsumableChangeReasonType;
  StartWithEmptySilo();
  SetCount("diamond", 100'000);
  std::vector<std::string> events;
  const auto heard =
      Message::Other::Event::Subscribe([&](const Message::Other::Event& event) { events.push_back(event.EventName); });
  int upgrades = 0;
  const auto upgraded = Message::State::StorageUpgraded::Subscribe([&](const Message::State::StorageUpgraded& upgrade) {
    upgrades += upgrade.StorageKind.Intersect(StorageKind::Silo());
  });

  // The materials held of each step: none, the first alone, all of them.
  const std::tuple<int, const char*, ConsumableChangeReasonType> cases[] = {
      {0, "BuyAll", StorageUpgradeOnlyByDiamonds}, {1, "BuyAll", NotSpecified}, {99, "Upgrade", NotSpecified}};
  for (const auto& [held, button, taken] : cases) {
    const Step step = NextSiloStep();
    // This runs before the subscription below, so the test's own changes are not recorded as
    // bought or taken.
    for (size_t entry = 0; entry < step.Price.size(); ++entry)
      SetCount(step.Price[entry].ItemConsumableConfig->Uid(), entry < size_t(held) ? step.Price[entry].Count : 0);
    std::set<ConsumableChangeReasonType> takenFor, boughtFor;
    // Declared after the two sets it writes to, so it is destroyed before them at the end of each
    // round.
    const auto counted =
        Message::Other::UpdateConsumables::Subscribe([&](const Message::Other::UpdateConsumables& update) {
          for (const auto& change : update.Consumables)
            if (std::ranges::any_of(step.Price, [&](const ConsumableInfo& entry) {
                  // Diamonds change during a purchase as well, and this keeps them out of the
                  // sets.
                  return entry.ItemConsumableConfig->Uid() == change.Config->Uid();
                }))
              (change.CurrentCount < change.PreviousCount ? takenFor : boughtFor).insert(update.Reason.ReasonType);
        });
    events.clear();
    const int before = upgrades;
    OpenSiloUpgrade();
    Player::Tap(button);
    if (std::string(button) == "BuyAll") Player::Tap(button);
    Player::ExpectNo("Materials");

    EXPECT_EQ(Count("silo_capacity"), step.Capacity) << button;
    // A set drops repeats, so equality means that every material was taken for this one reason.
    EXPECT_EQ(takenFor, std::set{taken}) << button << " with " << held;
    EXPECT_EQ(boughtFor, held < 99 ? std::set{StorageUpgrade} : std::set<ConsumableChangeReasonType>{}) << held;
    EXPECT_EQ(upgrades, before + 1);
    EXPECT_TRUE(std::ranges::count(events, "StorageEvent.UPGRADE_STORAGE_EVENT") == 1) << held;
  }
}

// A storage's card stays while its goods keep changing, and goes the display time after the last change; its count
// turns to the full colour once the storage is full.
TEST_F(StorageTest, AStoragesCardStaysWhileItsGoodsChangeAndGoesAWhileAfterTheLast) {
  StartWithEmptySilo();
  const auto card = [] { return Scene::Find("UiContainer/ScreenLayer/TownScreen/Notifier/SiloCard"); };
  ASSERT_TRUE(card());
  RunFor(10s);
  EXPECT_FALSE(card()->IsActiveInHierarchy());
  SetCount("corn", 5);
  RunFor(5s);
  EXPECT_TRUE(card()->IsActiveInHierarchy());
  const auto text = card()->GetComponentInChildren<TextTarget>();
  EXPECT_EQ(text->Label()->Text(), "5/100");
  const Color calm = text->Label()->GetColor();

  SetCount("corn", 100);
  // This is 11 s after the first change but only 6 s after the last.
  RunFor(6s);
  EXPECT_TRUE(card()->IsActiveInHierarchy()) << "8 s after the last change, not the first";
  EXPECT_EQ(text->Label()->Text(), "100/100");
  EXPECT_NE(text->Label()->GetColor(), calm);
  RunFor(4s);
  EXPECT_FALSE(card()->IsActiveInHierarchy());
}

}  // namespace
}  // namespace Tidewell
