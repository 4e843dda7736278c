/*
 * Drives content loading from stored JSON to the finished object: small files are set under
 * trial/, the game is started, and loads by address or id are awaited. The cases follow what can
 * happen to a request on its way: it shares a cached result, fails, is announced, or is redirected
 * by an A/B pair or an active skin. Others cover scenes, process lists and the Global registry,
 * which holds one root config until it is released. The mapping tests at the end need no started
 * game and build their configs directly. Expected errors are counted with TakeErrors.
 */
#include "base/text/format.h"
#include "engine/assets/asset_source.h"
#include "engine/scene/rect_transform.h"
#include "engine/scene/scene.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/core/processes/processes_config.h"
#include "game/core/session/session.h"
#include "game/economy/energy/energy_consumable_config.h"
#include "game/economy/skins/skins_messages.h"
#include "game/launch/global/global_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/services/content/commands/content_catalog_utility.h"
#include "game/services/content/mapping/content_catalog_mapping.h"
#include "game/services/content/mxml_asset.h"
#include "game/services/content/resource_operation_module.h"
#include "game/services/content/scene_instance.h"
#include "game/services/content/skins/skin_assets_module.h"
#include "game/services/content/skins/skin_configs.h"
#include "tests/support/game_test.h"

namespace Tidewell {
namespace {

// The constructor runs before the test body, so the common files are in place before StartGame. A
// test adds files of its own ahead of that call too.
class LoadingTest : public GameTest {
protected:
  LoadingTest() {
    // The text of each asset is its own address, so a test that asks for Red and reads "Green" can
    // tell which asset it was really given.
    for (const std::string address : {"Red", "Green", "Blue", "Contracts/trial", "Consumables/trial"})
      SetContent("trial/" + address + ".json", Format(R"({{"$type": "MxmlAsset", "_text": "{}"}})", address));
    // The load of this file fails, and the logged error names the field _oops.
    SetContent("trial/Broken.json", R"({"$type": "MxmlAsset", "_oops": 1})");
    // Without a $type this serves as a template: tests take a component from it, copy it under a
    // parent and open it as a scene.
    SetContent("trial/Crate.json", R"({"size": [10, 10]})");
  }

  // A root config with what it cannot do without, as the starter pack gives it, and `own` besides.
  static std::string RootConfig(const std::string& own) {
    // The fixed part ends with a comma, so `own` must hold at least one complete JSON member and
    // no comma after the last.
    return R"({"$type": "GlobalConfig", "_bankConsumableOffersConfigReference": "Bank/ConsumableOffers",
        "_neighborhoodConfigReference": "Clans/Neighborhood", "_shopItemsConfigReference": "Shop/Items",
        "_oxygenItemConsumableConfig": "Consumables/oxygen", "_levelItemConsumableConfig": "Consumables/level",
        "_experienceItemConsumableConfig": "Consumables/xp", "_coinItemConsumableConfig": "Consumables/coin",
        "_diamondItemConsumableConfig": "Consumables/diamond",
        "_piggyBankDiamondItemConsumableConfigReference": "Consumables/piggy_bank_diamond",
        "_consumablesMigrationPathsConfigPath": "Migration/ConsumablePaths",
        "_dummyLocationItemConfigReference": "LocationItems/dummy",
        "_locationDynamiteConsumableConfigReference": "Consumables/dynamite", "_permanentLocationsUids": ["location_1"],
        )" +
           own + "}";
  }

  // A skins config of the same name with the one skin "paint", which turns Red into `target`.
  void AddSkin(const std::string& name, const std::string& target) {
    // Two files are written per call: AddSkin("Spring", "Green") makes Spring.json, which points
    // to SpringAssets, and SpringAssets.json, which turns Red into Green. The skin's uid is
    // "paint" whatever the name, so two such configs compete for one skin.
    SetContent(
        "trial/" + name + ".json",
        R"({"$type": "SkinsConfig", "_skins": [{"_uid": "paint", "_configReference": ")" + name + R"(Assets"}]})");
    SetContent("trial/" + name + "Assets.json", R"({"$type": "SkinAssetsConfig", "_assetsGroups": [{"_elements": [
        {"_originAssetReference": "Red", "_targetAssetReference": ")" +
                                                    target + R"("}]}]})");
  }

  template <class T>
  Ref<T> Get(const std::string& address) {
    // The load is awaited here, so a failed one throws out of Get, which the EXPECT_THROW checks
    // rely on.
    return Await(Load<T>(AssetReference::FromAddress(address)));
  }

  // The service comes from the session, so tests ask for it after StartGame.
  static Ref<IResourcesService> Resources() { return Session::Service::Get<IResourcesService>(); }
};

TEST_F(LoadingTest, AnAddressAndItsIdShareOneInstanceAndOneFailure) {
  StartGame();
  // Execute returns an operation that is awaited only in the next line, where a second request for
  // the same asset must end in the same instance.
  const auto byAddress = LoadConfigCommand<MxmlAsset>("Red").Execute();
  EXPECT_EQ(Get<MxmlAsset>("Red"), Await(byAddress));

  EXPECT_THROW(Get<MxmlAsset>("Broken"), ContentError);
  EXPECT_THROW(Get<MxmlAsset>("Broken"), ContentError);
  // Both requests throw, but one error is logged: the second gets the failure kept from the first.
  EXPECT_EQ(TakeErrors("key: " + AssetIdOf("Broken")), 1);
  // The cache goes by id, so a release by address finds nothing and says so. The release by id
  // below drops the kept failure, and the next request loads the file again and logs a fresh
  // error.
  Resources()->ReleaseAssetNew("Broken");
  EXPECT_EQ(TakeErrors("Not found Broken in cache"), 1);
  Resources()->ReleaseAssetNew(AssetIdOf("Broken"));
  EXPECT_THROW(Get<MxmlAsset>("Broken"), ContentError);
  EXPECT_EQ(TakeErrors("_oops"), 1);
}

// The pack's own mappings are sound, and one with a bad pair is refused as it loads.
TEST_F(LoadingTest, ACatalogueMappingWithABadPairIsRefusedAsItLoads) {
  SetContent("trial/Mappings/Odd.json",
             R"({"$type": "ContentCatalogMappingConfig", "_uid": "Odd", "_addresses": ["A"], "_guids": ["short"]})");
  StartGame();
  EXPECT_GT(Get<ContentCatalogMappingConfig>("Mappings/Shared")->RawMapping().Addresses.size(), 0u);
  EXPECT_THROW(Get<ContentCatalogMappingConfig>("Mappings/Odd"), ContentError);
  // One bad pair leaves two entries in the log: the pair itself, and then the failed load with the
  // path of its file.
  EXPECT_EQ(TakeErrors("Mapping config 'Odd': has invalid guid 'short'"), 1);
  EXPECT_EQ(TakeErrors("[Assets can't be loaded] Operation not succeeded! Cause: trial/Mappings/Odd.json: "
                       "ContentCatalogMappingConfig: "
                       "[ContentCatalogMappingConfig] Mapping config 'Odd': Validation error!"),
            1);
}

TEST_F(LoadingTest, UnknownKeysFailALoadAndGiveATryLoadNothing) {
  StartGame();
  // No Execute is needed for this to throw: the key is already checked as the command is
  // constructed.
  EXPECT_THROW(LoadAssetCommand("Nowhere", ErrorHandlingLevel::Low), NotFoundError);
  // Here the failure travels in the operation that Execute returns. Its message shows the folder
  // that the command puts in front of the uid.
  EXPECT_EQ(MessageOf(LoadContractConfigCommand<MxmlAsset>("x").Execute().Failure()), "Not found key: Contracts/x");
  EXPECT_FALSE(Await(TryLoadContractConfigCommand<MxmlAsset>("x").Execute()));
  EXPECT_TRUE(Await(TryLoadContractConfigCommand<MxmlAsset>("trial").Execute()));
  // An empty reference gives null, just like an unknown key.
  EXPECT_FALSE(Await(TryLoad<MxmlAsset>(AssetReference())));
  EXPECT_FALSE(Await(TryLoadLocationItemConfigCommand<MxmlAsset>("x").Execute()).IsValid);
  EXPECT_EQ(Await(ContentCatalogUtility::TryLoadAsset("x")).Message, "[Key: 'x'] Validation is failed!");

  // Red exists but is a text asset. The config command answers the wrong type with null, while the
  // plain load throws.
  EXPECT_FALSE(Await(LoadConfigCommand<SkinsConfig>("Red").Execute()));
  EXPECT_THROW(Get<SkinsConfig>("Red"), InvalidCastError);
}

TEST_F(LoadingTest, EveryRequestForAnItemConfigIsAnnounced) {
  SetContent("trial/LocationItems/trial.json", R"({"$type": "LocationItemConfig"})");
  StartGame();
  size_t single = 0, inList = 0;
  Subscriptions listening;
  // Single requests and list requests raise different messages, so they are counted apart.
  listening += Message::LocationItem::Config::Loaded::Subscribe([&] { ++single; });
  listening += Message::LocationItem::Config::LoadedMany::Subscribe(
      [&](const auto& message) { inList += message.LocationItemConfigs.size(); });

  Await(LoadLocationItemConfigCommand<Object>("trial").Execute());
  // The config exists, so the result is valid, but it is no MxmlAsset and the typed pointer stays
  // null. The request is announced all the same, which brings `single` to 2.
  const auto found = Await(TryLoadLocationItemConfigCommand<MxmlAsset>("trial").Execute());
  EXPECT_TRUE(found.IsValid && !found.Config);
  // Two assets are loaded, but only the location item is in the LoadedMany message. The list
  // raises no Loaded message, so `single` stays at 2.
  EXPECT_EQ(Await(LoadAssetsCommand({"Red", "LocationItems/trial"}, ErrorHandlingLevel::Low).Execute()).size(), 2);
  EXPECT_EQ(single, 2);
  EXPECT_EQ(inList, 1);
  // Once loaded, it is announced again at every request.
  Await(LoadLocationItemConfigCommand<Object>("trial").Execute());
  EXPECT_EQ(single, 3);
}

TEST_F(LoadingTest, TemplatesGiveComponentsCopiesAndScenes) {
  StartGame();
  const auto crate = AssetReference::FromAddress("Crate");
  // The component belongs to the template itself, not to a copy of it.
  EXPECT_TRUE(Await(TryLoad<RectTransform>(crate))->Owner()->IsTemplate());
  const auto parent = SceneObject::Create("Yard");
  EXPECT_EQ(Await(CustomInstantiate(crate, parent))->Path(), "Yard/Crate");

  // The last argument holds the activation back: the scene is loaded, yet the yard lives on until
  // Activate, when the Single mode clears away what was there before.
  const auto scene = Await(LoadSceneCommand(crate, LoadSceneMode::Single, false).Execute());
  EXPECT_TRUE(Alive(parent));
  scene->Activate();
  EXPECT_FALSE(Alive(parent));
  // An additive load of the same template gets a root of its own and leaves the first scene alive.
  EXPECT_NE(Await(LoadSceneCommand(crate, LoadSceneMode::Additive).Execute())->Root(), scene->Root());
  EXPECT_TRUE(Alive(scene->Root()));
}

TEST_F(LoadingTest, TheFirstAbReplacementHoldsAndIsAppliedOnce) {
  StartGame();
  const auto red = AssetIdOf("Red"), green = AssetIdOf("Green"), blue = AssetIdOf("Blue");
  // Loading Red first provokes the "already loaded" error when its replacement is registered
  // below.
  Get<MxmlAsset>("Red");
  // Red to green comes first and holds; red to blue contradicts it and loses. The pair green to
  // blue would make the result "Blue" if replacements were chained, so the text "Green" proves
  // that a single step is taken.
  Await(RegisterAbTestGuidsCommand({{red, green}, {red, blue}, {red, green}, {green, blue}}).Execute());
  EXPECT_EQ(TakeErrors("is already loaded but replaced"), 1);
  EXPECT_EQ(TakeErrors("Failed to replace guid"), 1);
  EXPECT_EQ(Get<MxmlAsset>("Red")->Text(), "Green");
}

TEST_F(LoadingTest, AnActiveSkinReplacesItsAssetsAndTheLaterRegistrationWins) {
  AddSkin("Spring", "Green");
  AddSkin("Winter", "Blue");
  StartGame();
  int activations = 0;
  const Subscription counting = Message::Skins::Activated::Subscribe([&] { ++activations; });
  const auto skins = Resources()->SkinsModule();
  const auto winter = Get<SkinsConfig>("Winter");
  // Spring and Winter both define "paint" for Red, with Winter registered last. Registering alone
  // replaces nothing, as the next line checks.
  Await(skins->Register({Get<SkinsConfig>("Spring"), winter}));
  EXPECT_EQ(Get<MxmlAsset>("Red")->Text(), "Red");

  // The result tells whether the call switched the skin on, so it is true only this first time.
  EXPECT_TRUE(Await(skins->Activate("paint")));
  // Asked again, it is on already: nothing changes, and it was found.
  EXPECT_FALSE(Await(skins->Activate("paint")));
  EXPECT_EQ(activations, 1);
  EXPECT_FALSE(WasLogged("Skin id: paint"));
  EXPECT_FALSE(Await(skins->Activate("lacquer")));
  EXPECT_TRUE(WasLogged("Skin id: lacquer not found"));
  EXPECT_EQ(Get<MxmlAsset>("Red")->Text(), "Blue");
  // A load by guid passes the active skin by and still gives the original asset.
  EXPECT_EQ(Await(LoadByGuid<MxmlAsset>(AssetReference::FromAddress("Red"), ErrorHandlingLevel::Low))->Text(), "Red");

  // Winter is taken out while the skin is on. Its replacement goes at once and Spring's takes
  // over, with no new activation.
  Await(skins->Unregister({winter}));
  EXPECT_EQ(Get<MxmlAsset>("Red")->Text(), "Green");
  EXPECT_TRUE(Await(skins->Deactivate("paint")));
  EXPECT_EQ(Get<MxmlAsset>("Red")->Text(), "Red");
}

// A location's skins go off with it: the views that wear one hear that it has gone, also where no other config keeps
// the skin, and the skin is counted off, so that a later one is counted afresh.
TEST_F(LoadingTest, ASkinThatLeavesWithItsOnlyConfigIsSwitchedOff) {
  AddSkin("Spring", "Green");
  AddSkin("Winter", "Blue");
  StartGame();
  std::vector<std::string> switchedOff;
  const Subscription listening = Message::Skins::Deactivated::Subscribe(
      [&](const Message::Skins::Deactivated& message) { switchedOff.push_back(message.SkinUid); });
  const auto skins = Resources()->SkinsModule();
  const auto spring = Get<SkinsConfig>("Spring");

  // This overload takes configs instead of a uid, and Spring needs no Register call before it.
  Await(skins->Activate({spring}, true));
  EXPECT_EQ(Get<MxmlAsset>("Red")->Text(), "Green");
  Await(skins->Deactivate({spring}, true));
  EXPECT_EQ(switchedOff, std::vector<std::string>{"paint"});
  EXPECT_EQ(Get<MxmlAsset>("Red")->Text(), "Red");

  // Kept by another config that stays, the skin goes off and on through that one.
  Await(skins->Register({Get<SkinsConfig>("Winter")}));
  Await(skins->Activate({spring}, true));
  Await(skins->Deactivate({spring}, true));
  // The second "paint" is reported although Winter still holds the skin.
  EXPECT_EQ(switchedOff, (std::vector<std::string>{"paint", "paint"}));
  EXPECT_EQ(Get<MxmlAsset>("Red")->Text(), "Red");
  // True means that the skin had really been off. Spring has left, so Winter's replacement is the
  // one that applies now.
  EXPECT_TRUE(Await(skins->Activate("paint")));
  EXPECT_EQ(Get<MxmlAsset>("Red")->Text(), "Blue");
  EXPECT_TRUE(Await(skins->Deactivate("paint")));
  EXPECT_EQ(Get<MxmlAsset>("Red")->Text(), "Red");
}

TEST_F(LoadingTest, ASkinThatCannotBeLoadedFailsItsCallerAndStaysOff) {
  AddSkin("Spring", "Green");
  // This overwrites the assets file that AddSkin has just written. Spring.json itself stays as it
  // was and still points to it.
  SetContent("trial/SpringAssets.json", R"({"$type": "Nonsense"})");
  StartGame();
  EXPECT_THROW(Await(Resources()->SkinsModule()->Activate({Get<SkinsConfig>("Spring")}, true)), ContentError);
  EXPECT_EQ(TakeErrors("Nonsense"), 1);
  // False means there was nothing to switch off: the failed activation did not leave the skin on.
  EXPECT_FALSE(Await(Resources()->SkinsModule()->Deactivate("paint")));
}

TEST_F(LoadingTest, LeveledLookUpsStopAtTheLevelAndOldUidsAreFolded) {
  // Asked for level 5, the look-up keeps the entries of level 1 and 5 and drops that of level 6,
  // so the limit itself is included.
  SetContent("trial/Trial/leveled_uid_match_config.json", R"({"$type": "LeveledUidMatchConfig", "_leveledUidMatches": [
      {"_level": 1, "_configUid": "a"}, {"_level": 5, "_configUid": "b"}, {"_level": 6, "_configUid": "c"}]})");
  StartGame();
  const auto unlocked = Await(LoadLeveledConfigUidsCommand("Trial", 5).Execute());
  // An assertion that ends the test, because at(1) below needs two entries.
  ASSERT_EQ(unlocked.size(), 2);
  EXPECT_EQ(unlocked.at(1).ConfigUid, "b");

  // The old uid "exp" is turned into "xp" before the folder is put in front.
  EXPECT_EQ(ConsumableAddress("exp"), "Consumables/xp");
  EXPECT_FALSE(Await(TryLoadConsumableConfigCommand<Object>("coins").Execute()));
  EXPECT_TRUE(Await(TryLoadConsumableConfigCommand<MxmlAsset>("trial").Execute()));
  // The second round shows that a failed request leaves nothing behind that would change the
  // answer to the next.
  for (int request = 0; request < 2; ++request)
    EXPECT_THROW(Await(LoadConsumableConfigCommand<Object>("nothing").Execute()), NotFoundError);
}

TEST_F(LoadingTest, AListRunsAnotherThatItLoadsByAddress) {
  // Outer runs Inner and then Red, which loads but is no ProcessesConfig.
  SetContent("trial/Outer.json", R"({"$type": "ProcessesConfig", "_processes": [
      {"$type": "ExecuteProcessesConfigProcess", "_processesConfig": "Inner"},
      {"$type": "ExecuteProcessesConfigProcess", "_processesConfig": "Red"}]})");
  SetContent("trial/Inner.json",
             R"({"$type": "ProcessesConfig", "_processes": [{"$type": "RaiseEventProcess", "_eventNames": ["in"]}]})");
  StartGame();
  std::string events;
  const Subscription listening =
      Message::Other::Event::Subscribe([&](const auto& event) { events += event.EventName; });
  // The processes run in order, so Inner has raised its event by the time the cast of Red fails.
  // That is why `events` holds "in" despite the exception.
  EXPECT_THROW(Await(Get<ProcessesConfig>("Outer")->StartAsync()), InvalidCastError);
  EXPECT_EQ(events, "in");
  TakeErrors("ProcessesConfig");
}

TEST_F(LoadingTest, TheRegistryKeepsItsFirstConfigUntilItIsReleased) {
  SetContent("trial/Root.json", RootConfig(R"("_itemDownloadingViewReference": "Crate")"));
  StartGame();
  // StartGame has already filled the registry. Without this release it would keep that config and
  // ignore Root.
  Global::Release();
  EXPECT_THROW(Global::Config::ItemDownloadingView(), NullReferenceError);
  Await(Global::Initialize(Get<GlobalConfig>("Root"), nullptr));
  // The second Initialize is accepted without an error but changes nothing: the view is still the
  // Crate that Root names.
  Await(Global::Initialize(Get<GlobalConfig>("GlobalConfig"), nullptr));
  EXPECT_EQ(Global::Config::ItemDownloadingView()->Name(), "Crate");

  // Only after a release does the registry take another config.
  Global::Release();
  Await(Global::Initialize(Get<GlobalConfig>("GlobalConfig"), nullptr));
  EXPECT_TRUE(Await(Global::Config::LoadBasicSkinsConfig()));
}

// The energy the game counts has its own kind of config, with its capacity and its restoring: a root config that names
// other goods for it is refused as it loads, not when the energy bar first asks.
TEST_F(LoadingTest, TheRootConfigsEnergyMustBeAnEnergyConfig) {
  // The coin's config exists and loads, so it is its type alone that makes the root config fail.
  SetContent("trial/CoinEnergy.json", RootConfig(R"("_energyItemConsumableConfig": "Consumables/coin")"));
  StartGame();
  EXPECT_THROW(Get<GlobalConfig>("CoinEnergy"), ContentError);
  TakeErrors("CoinEnergy");
  // The refused config was never handed to Global, so the game still has the energy config it
  // started with.
  EXPECT_TRUE(EnergyConsumableConfig::OfGame());
}

// The preload runs its four loads in turn, and the first that fails ends it and the registry's start.
TEST_F(LoadingTest, TheRegistryPreloadStopsAtItsFirstFailure) {
  // The view's file is the broken one, while in the config below a text asset stands where a
  // mapping is expected. The first fails as content, the second by its cast.
  SetContent("trial/ViewFails.json", RootConfig(R"("_itemDownloadingViewReference": "Broken")"));
  SetContent("trial/NoMapping.json", RootConfig(R"("_abTestsConsumablesMappingReference": "Red")"));
  StartGame();
  Global::Release();
  EXPECT_THROW(Await(Global::Initialize(Get<GlobalConfig>("ViewFails"), nullptr)), ContentError);
  TakeErrors("trial/Broken.json");
  // The registry counts as initialized even though its preload failed, and the dummy item and the
  // dynamite are available despite the view's failure.
  EXPECT_TRUE(Global::IsInitialized());
  EXPECT_TRUE(Global::Config::GetDummyLocationItemConfig());
  EXPECT_TRUE(Global::Config::Consumable::GetLocationDynamiteConfig());

  // The failed start has left its config in place, so it must be released before another can be
  // tried.
  Global::Release();
  EXPECT_THROW(Await(Global::Initialize(Get<GlobalConfig>("NoMapping"), nullptr)), InvalidCastError);
  Global::Release();
  // Failed starts do no lasting harm: after a release the regular config goes through.
  Await(Global::Initialize(Get<GlobalConfig>("GlobalConfig"), nullptr));
}

// A content file's address drops the feature folders in front and the extension, as a file system path has it.
TEST(ContentFiles, AnAddressIsThePathWithoutFeatureFoldersAndExtension) {
  // Only the last extension goes, so "a.b.json" keeps "a.b". A dot that begins the file name or
  // stands in a folder's name starts no extension, and a lone dot at the end is dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"economy/crops/Consumables/wheat.json", "Consumables/wheat"},
      {"Configs/a.b.json", "Configs/a.b"},
      {"ui/Sprites/.hidden", "Sprites/.hidden"},
      {"Folder.d/name", "Folder.d/name"},
      {"Loose.", "Loose"},
      {"plain", "plain"},
  };
  for (const auto& [path, address] : cases) EXPECT_EQ(AddressOfPath(path), address) << path;
}

using MappingTest = EngineTest;

TEST_F(MappingTest, AnAddressStaysUntilItsLastMappingHasGone) {
  const auto config = New<ContentCatalogMappingConfig>();
  // The base pair A1 to G1 is there before any Register call, so it wins over the G9 that "x"
  // brings for the same address.
  config->SetData("base", {"A1"}, {"G1"});
  const Ref<IContentCatalogMapping> mapping = config->CreateMapper();
  mapping->Register("x", {"A1", "A2"}, {"G9", "G2"});
  mapping->Register("y", {"A2"}, {"G2"});
  // A2 was registered by both "x" and "y" with the same guid, so it outlives the removal of "x"
  // and goes only with "y".
  mapping->Unregister("x");
  EXPECT_EQ(mapping->ConvertToGuid("A1"), "G1");
  EXPECT_EQ(mapping->ConvertToGuid("A2"), "G2");
  mapping->Unregister("y");
  // An address that is no longer known converts to an empty string.
  EXPECT_EQ(mapping->ConvertToGuid("A2"), "");
  // A guid that came with a registered mapping converts to itself, even after that mapping has
  // gone. G3 below came through AddAddressPair and does not.
  EXPECT_EQ(mapping->ConvertToGuid("G2"), "G2");
  mapping->AddAddressPair("A3", "G3");
  // The address is taken already, so the second pair is ignored and A3 keeps G3.
  mapping->AddAddressPair("A3", "G4");
  EXPECT_EQ(mapping->ConvertToGuid("A3"), "G3");
  EXPECT_EQ(mapping->ConvertToGuid("G3"), "");
}

// A mapping with bad pairs does not load: each pair is logged, and the load fails once.
TEST_F(MappingTest, AMappingWithBadPairsDoesNotLoad) {
  const auto mapping = [](const std::string& addresses, const std::string& guids) {
    return Json::Parse(R"({"$type": "ContentCatalogMappingConfig", "_uid": "x", "_addresses": )" + addresses +
                       R"(, "_guids": )" + guids + "}");
  };
  const std::string good = "\"" + AssetIdOf("A") + "\"";
  // One file with two faults: the address A occurs twice and the second id is malformed. Both are
  // logged, since the check goes on after the first.
  EXPECT_THROW(LoadStored(mapping(R"(["A", "A"])", "[" + good + R"(, "short"])"), "Mappings/x.json"), ContentError);
  EXPECT_EQ(TakeErrors("Mapping config 'x': has invalid guid 'short'"), 1);
  EXPECT_EQ(TakeErrors("Mapping config 'x': Address 'A' is duplicated"), 1);
  // Two addresses against one id: the lists are paired by position, so unequal lengths are
  // refused.
  EXPECT_THROW(LoadStored(mapping(R"(["A", "B"])", "[" + good + "]"), "Mappings/x.json"), ContentError);
  EXPECT_THROW(LoadStored(mapping(R"(["", "B"])", "[" + good + ", " + good + "]"), "Mappings/x.json"), ContentError);
  // The count spans both loads above, and its two errors come from the second one.
  EXPECT_EQ(TakeErrors("Mapping config 'x'"), 2) << "an empty address and a repeated id";

  const auto sound = Cast<ContentCatalogMappingConfig>(LoadStored(mapping(R"(["A"])", "[" + good + "]"), "x.json"));
  EXPECT_EQ(sound->CreateMapper()->ConvertToGuid("A"), AssetIdOf("A"));
  // A mapping without pairs is valid and loads.
  EXPECT_EQ(Cast<ContentCatalogMappingConfig>(LoadStored(mapping("[]", "[]"), "x.json"))->Validate().size(), 0u);
}

TEST_F(MappingTest, AnAssetKeepsTheReleaseTriggerThatLivesLongest) {
  // Two known triggers are set up: "town" with the order 1, and "global", which leaves its order
  // at the default.
  const auto module = Cast<ResourceOperationModule>(LoadStored(Json::Parse(R"({"$type": "ResourceOperationModule",
      "_releaseTriggerLayer": [{"_releaseTrigger": "global"}, {"_releaseTrigger": "town", "_priorityOrder": 1}]})")));
  Await(module->Initialize());
  // Each row holds the trigger an asset has, the one that arrives and the one it keeps. Global
  // beats town in either order. An empty trigger gives way to a known one but never displaces it.
  // With the unlisted name "odd" on either side there is nothing to rank by, and the first stays.
  const char* cases[][3] = {{"town", "global", "global"}, {"global", "town", "global"}, {"", "town", "town"},
                            {"town", "odd", "town"},      {"odd", "global", "odd"},     {"town", "", "town"}};
  for (const auto& [first, second, kept] : cases) {
    CachedResource entry{{}, first};
    module->HandleReleaseTrigger(entry, second);
    EXPECT_EQ(entry.ReleaseTrigger, kept) << first << " then " << second;
  }
}

}  // namespace
}  // namespace Tidewell
