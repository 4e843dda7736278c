#include "engine/assets/assets.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/traits/skin_trait.h"
#include "game/economy/skins/consumable_skin_detector_module.h"
#include "game/economy/skins/popups/change_skin_button.h"
#include "game/economy/skins/popups/change_skin_popup.h"
#include "game/economy/skins/popups/select_skinnable_item_popup.h"
#include "game/economy/skins/popups/skin_popup_commands.h"
#include "game/economy/skins/skin_service.h"
#include "game/economy/skins/skin_utility.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/content/i_resources_service.h"
#include "game/services/content/skins/skin_assets_module.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"
#include "tests/support/profile_test.h"
#include "tools/journey/player.h"

namespace Tidewell {
namespace {

using SkinsTest = ProfileTest;
using RewardChestTest = ProfileTest;

TEST_F(SkinsTest, AStoredChoiceIsWornWithoutItsConsumableAndCanBeSuspended) {
  StartWithState(R"({ "skins": { "silo_seaside": -1 } })");
  const auto isWorn = [&] {
    RunFor(1s);
    return Scene::Find("silo_seaside") != nullptr;
  };
  EXPECT_TRUE(isWorn());
  EXPECT_FALSE(SkinUtility::HasOverrideSkins("silo"));
  EXPECT_EQ(Await(SkinUtility::GetAvailableSkins("silo")).size(), 1u);

  const auto service = Session::Service::Get<ISkinService>();
  Await(service->DeactivateActiveSkins());
  EXPECT_FALSE(isWorn());
  EXPECT_EQ(SkinUtility::GetCurrentSkinUid("silo"), "silo_seaside");
  Await(service->ActivateDeactivatedSkins());
  EXPECT_TRUE(isWorn());

  EXPECT_THROW(Await(SkinUtility::ActivateSkin("tartan")), NotFoundError);
  EXPECT_TRUE(isWorn());
}

// A detector keeps the skin of a registered consumable's uid on while the player holds it; one given up, or none at
// all, is let go.
TEST_F(SkinsTest, ADetectorWearsTheSkinOfAConsumableWhileItIsHeld) {
  SetContent("services/content/Skins/Basic.json", R"({ "$type": "SkinsConfig", "_skins": [
      { "_uid": "skin_silo_seaside", "_configReference": "Skins/silo_seaside" }] })");
  StartGame();
  // No item wears a skin that no look of the player's names; the silo's picture is taken from it all the same.
  const auto isWorn = [&] {
    RunFor(1s);
    const auto resources = Session::Service::Get<IResourcesService>();
    return resources->SkinsModule()->TryOverrideAsset(resources->GetGuidByKey("Views/silo")).has_value();
  };
  const Ref<IConsumableSkinDetectorModule> detector = New<ConsumableSkinDetectorModule>();
  Await(detector->Initialize());
  const auto skin = Await(ConsumableUtility::TryGetConsumableConfigByUid("skin_silo_seaside"));
  ASSERT_TRUE(skin);
  detector->RegisterConsumable(skin);
  EXPECT_FALSE(isWorn());
  SetCount("skin_silo_seaside", 1);
  EXPECT_TRUE(isWorn());
  SetCount("skin_silo_seaside", 0);
  EXPECT_FALSE(isWorn());

  detector->UnregisterConsumable(nullptr);
  detector->UnregisterConsumable(skin);
  SetCount("skin_silo_seaside", 2);
  EXPECT_FALSE(isWorn());
  detector->Release();
}

// The season's festive boat belongs to the pier's family: the pier's palette offers the pier and its boat, and the
// boat's look, once worn, sails in the pier's boat.
TEST_F(SkinsTest, TheFestiveBoatIsChosenFromThePiersPaletteAndSailsAtThePier) {
  StartGame();
  SetCount("skin_orders_boat_festive", 1);
  EXPECT_TRUE(SkinUtility::HasOverrideSkins("wooden_pier"));
  Player::Tap("item:wooden_pier");
  Player::Tap("ChangeSkin");
  Player::Expect("SelectSkinnableItemPopupModel");
  Player::Expect("\"Pier boat\"");
  Player::Expect("\"Wooden pier\"");
  const auto looks = Await(SkinUtility::GetAvailableSkins("orders_boat"));
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(looks[1].Uid, "orders_boat_festive");

  // As the palette's choice does: the popups go, and the look goes on.
  Await(HideAllPopupsCommand().Execute());
  Await(SkinUtility::ActivateSkin("orders_boat_festive"));
  RunFor(3s);
  EXPECT_EQ(SkinUtility::GetCurrentSkinUid("orders_boat"), "orders_boat_festive");
  EXPECT_EQ(SkinUtility::GetCurrentSkinUid("wooden_pier"), "wooden_pier") << "the pier keeps its own look";
  EXPECT_TRUE(Scene::Find("BoatFestive")) << "the pier's boat wears the festive look";
}

// The choice of the family's item hands back the popup it shows, and stays open under the looks of the item picked.
TEST_F(SkinsTest, TheChoiceOfAnItemStaysOpenUnderItsLooks) {
  StartGame();
  SetCount("skin_orders_boat_festive", 1);
  const Ref<IUiElementHandler> choice =
      Await(ShowSelectSkinnableItemPopupCommand{{"orders_boat", "wooden_pier"}}.Execute());
  ASSERT_TRUE(choice);
  RunFor(1s);
  Player::Tap("\"Pier boat\"");
  Player::Expect("ChangeSkinPopupModel");
  EXPECT_TRUE(choice->IsValidState()) << "the choice is not hidden by a pick";
  EXPECT_TRUE(Session::Service::Get<IUiService>()->ElementIsShown<SelectSkinnableItemPopupModel>());
}

TEST_F(SkinsTest, AButtonSetUpAgainOpensTheChoiceOncePerTap) {
  StartGame();
  SetCount("skin_silo_seaside", 1);
  Player::Tap("item:silo");
  Player::Expect("ChangeSkin");
  const auto button = Scene::FindFirst<ChangeSkinButton>();
  for (int again = 0; again < 2; ++again) button->Setup("silo");
  Player::Tap("ChangeSkin");

  int choices = 0;
  for (RunFor(1s); const auto popup = Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement();
       RunFor(1s)) {
    choices += As<ChangeSkinPopupModel>(popup->Model()) != nullptr;
    Await(HideElementCommand(popup).Execute());
  }
  EXPECT_EQ(choices, 1);
  EXPECT_FALSE(WasLogged("attempt to show an identical popup"));
}

// The settings stand for no building: their button offers the looks of every building that has one of the player's,
// picking the building first when there are several.
TEST_F(SkinsTest, TheSettingsOfferTheLooksOfEveryBuildingThatHasOne) {
  StartGame();
  const auto openSettingsLooks = [] {
    HideAllPopupsCommand().Execute().Forget();
    Player::Tap("Settings");
    Player::Expect("SettingsPopupModel");
  };
  openSettingsLooks();
  Player::ExpectNo("ChangeSkin");

  SetCount("skin_market_seaside", 1);
  openSettingsLooks();
  Player::Tap("ChangeSkin");
  Player::Expect("ChangeSkinPopupModel");
  const auto shown =
      As<ChangeSkinPopupModel>(Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement()->Model());
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->Skins.size(), 2u);
  EXPECT_EQ(shown->Skins[1].Uid, "market_seaside");

  SetCount("skin_silo_seaside", 1);
  openSettingsLooks();
  Player::Tap("ChangeSkin");
  Player::Expect("SelectSkinnableItemPopupModel");
  Player::Expect("\"Silo\"");
  Player::Expect("\"Market\"");
  Player::ExpectNo("\"Wooden pier\"");
}

TEST_F(SkinsTest, TheStorageCardAndPopupShowTheLookThatTheSiloWears) {
  StartGame();
  const auto shown = [](const char* path) { return Scene::Find(path)->GetComponent<Image>()->GetSprite(); };
  const Ref<Sprite> classic = Assets::Load<Sprite>("Art/Storage/silo");
  const Ref<Sprite> seaside = Assets::Load<Sprite>("Art/Skins/silo_seaside");
  EXPECT_EQ(shown("SiloCard/Icon"), classic);

  SetCount("skin_silo_seaside", 1);
  Await(SkinUtility::ActivateSkin("silo_seaside"));
  RunFor(1s);
  EXPECT_EQ(shown("SiloCard/Icon"), seaside);
  Player::Tap("item:silo");
  Player::Expect("StorageIcon");
  EXPECT_EQ(shown("StorageIcon"), seaside);

  Await(SkinUtility::ActivateSkin("silo"));
  RunFor(1s);
  EXPECT_EQ(shown("SiloCard/Icon"), classic);
  EXPECT_EQ(shown("StorageIcon"), classic);

  // Opened from the card, too.
  Await(SkinUtility::ActivateSkin("silo_seaside"));
  Player::Back();
  Player::ExpectNo("StorageIcon");
  SetCount("wheat", 3);
  RunFor(1s);
  Player::Tap("SiloCard");
  Player::Expect("StorageIcon");
  EXPECT_EQ(shown("StorageIcon"), seaside);
}

TEST_F(RewardChestTest, ItIsPickedUpWhenEmptyAndWhenClosedFromOutside) {
  StartGame();
  const auto show = [&] {
    const auto model = New<GiveRewardsFromChestPopupModel>();
    model->AutoPickUpPurchase = true;
    const Task<> pickUp = model->PickUpCompletionSource.emplace().GetTask();
    Await(ShowElementCommand(model, false).Execute());
    return pickUp;
  };

  const Task<> empty = show();
  RunFor(2s);
  EXPECT_FALSE(empty.IsDone());
  Player::Tap("640,360");
  RunFor(1s);
  EXPECT_TRUE(empty.IsSucceeded());

  const Task<> closed = show();
  Await(HideAllPopupsCommand().Execute());
  EXPECT_TRUE(closed.IsSucceeded());
}

// A config's skin is found by its own uid or by one of the skins inside it; any other uid is logged as missing.
TEST_F(SkinsTest, ASkinIsFoundByItsOwnUidOrANestedOne) {
  StartGame();
  const auto pier = Await(LoadConfigCommand<IConfig>(std::string("LocationItems/wooden_pier")).Execute());
  for (const char* uid : {"wooden_pier", "orders_boat"}) {
    const auto skin = TryGetSkinData(*pier, uid);
    ASSERT_TRUE(skin) << uid;
    EXPECT_EQ(skin->Uid(), uid);
    EXPECT_TRUE(skin->Icon());
  }
  EXPECT_FALSE(TryGetSkinData(*pier, "stone_pier"));
  EXPECT_EQ(TakeErrors("Missing Tidewell::ISkinTrait in 'wooden_pier' to get skin data."), 1);
}

}  // namespace
}  // namespace Tidewell
