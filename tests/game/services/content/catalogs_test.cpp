/*
 * Runs the game's content catalogues against a local server whose files are packs that the tests
 * write to a temporary folder. The fixture writes a first pack, Publish replaces what the server
 * offers, and Start restarts the engine and the game while noting each static file requested, in
 * order. The data folder outlives a restart, so a later start can use, or stumble over, what an
 * earlier one stored. Tests then read a note, or enter the reef location, to see which catalogue
 * and bundle were used. The last ones work on a container, a request queue and the request options
 * directly.
 */
#include <algorithm>
#include <filesystem>

#include "app/local_server_transport.h"
#include "base/bytes/digest.h"
#include "base/bytes/zip_utility.h"
#include "base/json/json.h"
#include "base/object/live_objects.h"
#include "base/stored/stored_reader.h"
#include "base/text/format.h"
#include "engine/content/bundle.h"
#include "engine/loop/engine.h"
#include "engine/storage/preferences.h"
#include "game/core/processes/processes_config.h"
#include "game/core/session/session.h"
#include "game/services/content/bundles/bundle_request_options.h"
#include "game/services/content/bundles/web_request_queue.h"
#include "game/services/content/catalogs/catalog_initialization.h"
#include "game/services/content/catalogs/single_catalog_containers.h"
#include "game/services/content/commands/load_commands.h"
#include "game/services/content/mapping/content_catalog_refs_counter.h"
#include "game/services/content/mxml_asset.h"
#include "game/services/content/resources_service.h"
#include "tests/support/game_test.h"
#include "tools/journey/player.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {
namespace {

using Names = std::vector<std::string>;

// Starts fetch the zip, so a test that spoils a published catalogue replaces the zip and leaves
// the document whole.
constexpr char SharedZip[] = "local/desktop/catalog_Shared_1.zip";
constexpr char SharedDocument[] = "local/desktop/catalog_Shared_1.json";

// The program comes with a note that says "built in"; the server can publish others.
class CatalogsTest : public GameTest {
protected:
  // The pack has to be on disk before a game begins, since the game's content folder points at it.
  CatalogsTest() {
    WritePack(PackWith("built in"), _pack.Path());
    GameOptions.ContentFolder = _pack.Path();
  }

  // The text goes into the JSON as it stands, so it must hold no quotes, backslashes or line
  // breaks.
  static std::string NoteSaying(const std::string& text) {
    return Format(R"({{"$type": "MxmlAsset", "_text": "{}"}})", text);
  }

  static ContentFiles PackWith(const std::string& note, const ContentFiles& more = {}) {
    ContentFiles content = ReadContentFolder("content");
    // insert keeps a path that is already there, so "more" can add files but not replace any. The
    // four notes are assigned afterwards and win over both.
    content.insert(more.begin(), more.end());
    content["post/Note.json"] = NoteSaying(note);
    content["isles/catalog.reef/Reef/Sign.json"] = NoteSaying("old sign");
    content["isles/catalog.reef/Reef/Map.json"] = NoteSaying("map");
    content["isles/catalog.reef/update/Reef/Sign.json"] = NoteSaying("new sign");
    return MakePack(std::move(content));
  }

  // The bundle's file name goes on after "post_", so lower_bound finds the first path that is not
  // before this prefix. The pack must hold such a bundle, or another file's bytes would be
  // returned.
  static std::string& NoteBundle(ContentFiles& pack) { return pack.lower_bound("local/desktop/bundles/post_")->second; }

  // Files under builtin/ stay as the fixture wrote them, so the program still comes with its first
  // note. Files that the new pack lacks are not removed.
  void Publish(const ContentFiles& pack) {
    for (const auto& [path, bytes] : pack)
      if (!path.starts_with("builtin/")) WriteFileAtomically(_pack.Path() + "/" + path, bytes);
  }

  void Start(std::optional<ServerFault> fault = {}) {
    StopGame();
    RestartEngine();
    // Cleared once the old game has stopped, so its last requests are not counted with the new
    // start's.
    Fetched.clear();
    BeginGame();
    // The fault and the subscription need the server that BeginGame has made, and must be in place
    // before the launch sends its requests.
    if (fault) Game().Server().Fail(*fault);
    _watching = Game().Server().OnRequest.Subscribe([this](const WebRequest& request) {
      // A name with a query is cut at the "?", so "catalog_Main_1.hash?..." stays
      // "catalog_Main_1.hash". Any other is cut at its first "_", which turns "post_<hash>" into
      // "post", and a name with neither is kept whole.
      const std::string file = request.Url.substr(request.Url.rfind('/') + 1);
      if (request.Url.contains("/static/"))
        Fetched.push_back(file.substr(0, file.find_first_of(file.contains('?') ? "?" : "_")));
    });
    RunUntilLaunched();
  }

  std::string Read(const std::string& address) {
    return Await(LoadConfigCommand<MxmlAsset>(address).Execute())->Text();
  }
  static Ref<IResourcesService> Resources() { return Session::Service::Get<IResourcesService>(); }

  void EnterReef() { Await(BeginEnteringReef()); }

  // Loading and activating are awaited here, in the order they need. The last step is returned
  // while it may still be running, so that a test can answer an alert in the meantime.
  Task<> BeginEnteringReef() {
    Await(Resources()->LoadCatalog("reef", CatalogsType::Duplicate));
    Await(Resources()->ActivateCatalog("reef", CatalogsType::Duplicate));
    return Resources()->LoadDuplicateCatalogAssetsInMemory("reef");
  }

  Names Fetched;

private:
  TemporaryFolder _pack;
  Subscription _watching;
};

TEST_F(CatalogsTest, AFirstStartWithoutTheFilesRunsFromWhatIsBuiltIn) {
  // The published note differs from the built-in one, so the text that is read shows which side it
  // came from.
  Publish(PackWith("published"));
  Start(ServerFault{.Path = "/static", .Count = ServerFault::Always});
  EXPECT_EQ(Read("Note"), "built in");
  // The cove's own catalogue, preloaded at the start, cannot be read either.
  EXPECT_EQ(TakeErrors("couldn't be loaded and read!"), 9);
  EXPECT_EQ(TakeErrors("Remote catalog path: "), 2);
}

TEST_F(CatalogsTest, WithoutVersionsNoCatalogueIsLoaded) {
  Start();
  Read("Note");
  // Only what the second initialization requests is to be counted.
  Fetched.clear();
  Game().Server().Fail({.Path = "/versioning", .Count = ServerFault::Always});
  // The task is kept so that its failure can still be read after Await has thrown.
  const Task<> again = InitializeCatalogs(Cast<ResourcesService>(Resources()));
  EXPECT_THROW(Await(again), Error);
  EXPECT_EQ(MessageOf(again.Failure()), "Versioning is not loaded!");
  EXPECT_GT(TakeErrors("Versioning request exception"), 0);
  EXPECT_EQ(Fetched, Names());
}

TEST_F(CatalogsTest, APublishedChangeCostsOneZipAndOneBundleOnce) {
  // Each start also checks the cove's catalogue, which the first one preloads with its bundle, and reads the news
  // catalogue's hash and list, whose bundle the first start fetches for the news shown.
  const Names hashes{"catalog_Main_1.hash", "catalog_Shared_1.hash", "catalog_location_1_1.hash"};
  Start();
  EXPECT_EQ(Read("Note"), "built in");
  // The main and shared catalogues match the built-in ones, so their hashes are enough and no zip
  // is fetched for them.
  EXPECT_EQ(Fetched, (Names{hashes[0], hashes[1], "catalog", "catalog", "location-news", hashes[2],
                            "catalog_location_1_1.zip", "location-location"}));

  Publish(PackWith("published"));
  Start();
  EXPECT_EQ(Read("Note"), "published");
  // Only the note has changed, which costs the shared catalogue's zip and the note's bundle. The
  // cove's catalogue is down to its hash check, as its zip and bundle were stored by the first
  // start.
  EXPECT_EQ(Fetched, (Names{hashes[0], hashes[1], "catalog_Shared_1.zip", "catalog", "catalog", hashes[2], "post"}));

  Start();
  EXPECT_EQ(Read("Note"), "published");
  // The note is read again, yet no bundle is fetched: both the catalogue and the bundle come from
  // the data folder.
  EXPECT_EQ(Fetched, (Names{hashes[0], hashes[1], "catalog", "catalog", hashes[2]}));
}

TEST_F(CatalogsTest, ABadArchiveLeavesTheStoredCatalogueInUse) {
  ContentFiles pack = PackWith("published");
  // The reference stays valid in the loop, which replaces only the zip's entry in the pack.
  const std::string& document = pack.at(SharedDocument);
  const std::string escaping = ReplaceAll(document, "bundles/post_", "../../post_");
  // The four are an archive cut in half, an entry whose name climbs out of its folder, an entry
  // that is no JSON, and a readable catalogue whose bundle path climbs out. The list is built
  // once, before the first pass, so the half is cut from the whole archive.
  for (const std::string& archive :
       {pack.at(SharedZip).substr(0, pack.at(SharedZip).size() / 2),
        ZipUtility::Pack("../catalog_Shared_1.json", document), ZipUtility::Pack("catalog_Shared_1.json", "junk"),
        ZipUtility::Pack("catalog_Shared_1.json", escaping)}) {
    pack[SharedZip] = archive;
    Publish(pack);
    Start();
    EXPECT_EQ(Read("Note"), "built in");
    EXPECT_EQ(TakeErrors("Remote catalog path: "), 1);
  }
  // An entry that had escaped its folder would lie in the data folder, or beside it.
  EXPECT_FALSE(std::filesystem::exists(DataFolder() + "/catalog_Shared_1.json"));
  EXPECT_FALSE(std::filesystem::exists(DataFolder() + "/../catalog_Shared_1.json"));
}

TEST_F(CatalogsTest, ABundleWithTheWrongCrcIsTriedThreeTimesAndNeverKept) {
  ContentFiles pack = PackWith("published");
  // Both words have nine letters, so the bundle keeps its size and layout and only the checksum
  // gives the change away.
  NoteBundle(pack) = ReplaceAll(NoteBundle(pack), "published", "tampered!");
  Publish(pack);
  Start();
  EXPECT_THROW(Read("Note"), Error);
  EXPECT_THROW(Read("Note"), Error);
  EXPECT_EQ(TakeErrors("wrong CRC"), 1);
  // Two failed reads make three fetches and one logged error in all, so the second read does not
  // go back to the server.
  EXPECT_EQ(std::ranges::count(Fetched, "post"), 3);
  EXPECT_FALSE(std::filesystem::exists(DataFolder() + "/bundles/post"));
}

TEST_F(CatalogsTest, ASpoiltBundleInTheCacheIsFetchedAgain) {
  Publish(PackWith("published"));
  Start();
  Read("Note");
  // The read above has put the bundle in this folder, and the iterator starts at its first entry,
  // so the folder must not be empty.
  WriteFileAtomically(std::filesystem::directory_iterator(DataFolder() + "/bundles/post")->path(), "junk");
  Start();
  EXPECT_EQ(Read("Note"), "published");
}

TEST_F(CatalogsTest, ASpoiltStoredCatalogueFailsOneLoadAndNotTheNext) {
  Start();
  EnterReef();
  // The first visit stored this catalogue. Spoiling it makes the next load fail, but the load
  // after that, in the same session, has to succeed without a restart.
  WriteFileAtomically(DataFolder() + "/catalogs/catalog_reef.json", "junk");
  Start();
  EXPECT_THROW(EnterReef(), Error);
  EnterReef();
  EXPECT_EQ(Read("Reef/Map"), "map");
}

TEST_F(CatalogsTest, ASpoiltSharedCatalogueFailsOneStartAndNotTheNext) {
  Start();
  WriteFileAtomically(DataFolder() + "/catalogs/catalog_Shared.json", "junk");
  // Start is not used here, because it waits for a launch and this start does not reach one. The
  // steps are repeated by hand, and the game is given 10 s to report the failure.
  StopGame();
  RestartEngine();
  BeginGame();
  RunFor(10s);
  EXPECT_EQ(TakeErrors("CatalogInitialization error: Main result: True, Shared result: False"), 1);
  // Takes whatever else the failed start logged, so that it does not count against the rest of the
  // test.
  TakeErrors();

  Start();
  EXPECT_EQ(Read("Note"), "built in");
}

TEST_F(CatalogsTest, AnIdOrVersionThatIsNoFileNameIsRefusedBeforeAnyRequest) {
  Start();
  Read("Note");
  Fetched.clear();
  // A stored version is part of the file name too. With this one even the good id "reef" is
  // refused, while the other three ids are bad in themselves.
  Preferences::SetString("VersioningDatareef", "1/../../x");
  for (const char* id : {"reef", "../reef", "a\\b", "a\nb"})
    EXPECT_THROW(Await(Resources()->LoadCatalog(id, CatalogsType::Duplicate)), FormatError) << id;
  EXPECT_EQ(Fetched, Names());
}

TEST_F(CatalogsTest, ALocationsAssetsComeAndGoWithItsCatalogue) {
  Start();
  EXPECT_FALSE(AssetUtility::Validate("Reef/Sign"));
  for (int visit = 0; visit < 3; ++visit) {
    EnterReef();
    // The update's bundle is listed ahead of the base one. Sign is in both and reads as the
    // update's, while Map is only in the base and is still found.
    EXPECT_EQ(Resources()->GetKeysForPreload("reef", CatalogsType::Duplicate),
              (Names{"location-reef-update", "location-reef"}));
    EXPECT_EQ(Read("Reef/Sign"), "new sign");
    EXPECT_EQ(Read("Reef/Map"), "map");
    Resources()->DeactivateActiveCatalogs(CatalogsType::Duplicate);
    EXPECT_FALSE(AssetUtility::Validate("Reef/Sign"));
  }
  // Three visits fetch the bundle once; the later two find it stored.
  EXPECT_EQ(std::ranges::count(Fetched, "location-reef"), 1);
}

// One asset that cannot be read is reported, and the location's others are still taken in.
TEST_F(CatalogsTest, ALocationsAssetThatCannotBeReadLeavesTheOthersInTheCache) {
  Publish(PackWith("published", {{"isles/catalog.reef/Reef/Anchor.json", R"({"$type": "NoSuchAsset"})"}}));
  Start();
  EnterReef();
  // The broken asset is reported as the location is taken into memory. Reading it afterwards fails
  // as an unknown key would.
  EXPECT_EQ(TakeErrors("NoSuchAsset"), 1);
  EXPECT_EQ(Read("Reef/Sign"), "new sign");
  EXPECT_EQ(Read("Reef/Map"), "map");
  EXPECT_THROW(Read("Reef/Anchor"), Error);
  EXPECT_EQ(TakeErrors("No catalogue has the key"), 1);
}

// A published catalogue that names an asset its bundle does not hold (a publish gone wrong) leaves that asset out of
// the cache: its loads fail as a missing asset's do, rather than succeeding with nothing, and the others come in.
TEST_F(CatalogsTest, AnAssetThatTheBundleLacksIsLeftOutOfTheCache) {
  ContentFiles pack = PackWith("published", {{"isles/catalog.reef/Reef/Buoy.json", NoteSaying("buoy")}});
  // The underscore ends the prefix so that location-reef-update is not matched.
  const auto bundle = std::ranges::find_if(
      pack, [](const auto& file) { return file.first.starts_with("local/desktop/bundles/location-reef_"); });
  ASSERT_NE(bundle, pack.end());
  const Bundle whole(bundle->second);
  std::vector<AssetFile> kept;
  for (const std::string& address : whole.Addresses())
    if (address != "Reef/Buoy") kept.push_back(*whole.Read(address));
  // The bundle loses Buoy, but the catalogue goes on listing it.
  bundle->second = Bundle::Pack(kept);
  for (auto& [path, bytes] : pack) {
    if (!path.starts_with("local/desktop/catalog_reef_") || !path.ends_with(".zip")) continue;
    // Takes the file name without its folder and ".zip": the 5 stands for the slash and the four
    // characters of the ending. "local/desktop/catalog_reef_1.zip" gives "catalog_reef_1.json",
    // the name of the entry inside the archive.
    const std::string entry = path.substr(path.rfind('/') + 1, path.size() - path.rfind('/') - 5) + ".json";
    Json catalogue = Json::Parse(ZipUtility::Unpack(entry, bytes));
    // The checksum has to follow the new bytes, or the bundle would be refused for its CRC before
    // the missing asset came to light. A double holds any 32-bit value exactly.
    for (Json& listed : catalogue.Find("bundles")->Items())
      if (listed["key"].As<std::string>() == "location-reef")
        listed.Find("options")->Set("m_Crc", Json(static_cast<double>(Crc32(bundle->second))));
    bytes = ZipUtility::Pack(entry, catalogue.ToText());
  }
  Publish(pack);
  Start();

  EnterReef();
  EXPECT_EQ(TakeErrors("Not found asset by internal id: "), 1);
  EXPECT_EQ(Read("Reef/Sign"), "new sign");
  // The error that is taken next is the one for a missing key, which shows that Buoy was left out
  // and not stored as an empty asset.
  EXPECT_THROW(Await(LoadConfigCommand<MxmlAsset>("Reef/Buoy").Execute()), Error);
  EXPECT_EQ(TakeErrors("No catalogue has the key"), 1);
}

TEST_F(CatalogsTest, AReloadInsideALocationLeavesNothingBehind) {
  Start();
  EnterReef();
  const auto reload = [&] {
    Engine::Current().GetRandom() = Random(1);  // The number of gulls is left to chance.
    ReloadGame();
    EnterReef();
  };
  reload();
  // The count is taken after one reload and compared after a second, so that both describe a
  // session that began the same way.
  const auto afterFirst = LiveObjects();
  reload();
  // The read comes before the count, so it must leave no object behind either.
  EXPECT_EQ(Read("Reef/Sign"), "new sign");
  EXPECT_EQ(LiveObjects(), afterFirst);
}

TEST_F(CatalogsTest, RetryInTheAlertFetchesALocationsBundleAgain) {
  Start();
  // A bundle is tried three times, so three failures use up one whole fetch and bring the alert.
  // The tap then starts another, which the server answers.
  Game().Server().Fail({.Path = "/static/local/desktop/bundles/location-reef_", .Count = 3});
  const Task<> entering = BeginEnteringReef();
  Player::Tap("Retry");
  Await(entering);
  EXPECT_EQ(Read("Reef/Map"), "map");
  EXPECT_EQ(TakeErrors("key: location-reef"), 1);
}

TEST_F(CatalogsTest, ProcessListsBringALocationsCatalogueAndTakeItAway) {
  Start();
  const auto run = [this](const std::string& process) {
    // The process is wrapped in a stored list and loaded from JSON, so the test also covers the
    // names of its type and fields.
    const auto list = LoadStored(Json::Parse(R"({"$type": "ProcessesConfig", "_processes": [)" + process + "]}"));
    Await(Cast<ProcessesConfig>(list)->StartAsync());
  };
  run(R"({"$type": "LoadCatalogProcess", "_catalogId": "reef", "_activate": true})");
  // The process loads and activates the catalogue; bringing its assets into memory is a separate
  // call.
  Await(Resources()->LoadDuplicateCatalogAssetsInMemory("reef"));
  EXPECT_EQ(Read("Reef/Sign"), "new sign");
  // This process names no catalogue, yet the reef's assets go with it.
  run(R"({"$type": "ReleaseActiveEventsProcess"})");
  EXPECT_FALSE(AssetUtility::Validate("Reef/Sign"));
}

TEST_F(CatalogsTest, ACatalogueLoadedByPathAddsItsKeys) {
  Start();
  const std::string url = "https://tidewell.local/static/local/desktop/catalog_reef_1";
  // No call to activate follows: loading by path is enough for the keys to be found.
  EXPECT_TRUE(Await(Resources()->LoadCatalog(url + ".json", url + ".hash", ErrorHandlingLevel::Low)));
  EXPECT_EQ(Read("Reef/Map"), "map");
}

TEST_F(CatalogsTest, TheSharedCatalogueStaysAsItIsOnceActive) {
  Start();
  Read("Note");
  // The shared catalogue is already active, so loading it again is reported and the task still
  // completes.
  Await(Resources()->LoadCatalog("Shared", CatalogsType::Shared));
  EXPECT_EQ(TakeErrors("Try again load shared catalog"), 1);
  Resources()->DeactivateActiveCatalogs(CatalogsType::Shared);
  EXPECT_EQ(TakeErrors("Shared catalog can't be deactivated"), 1);
  // 7 is none of the named types. The request ends in a logged error, not an exception.
  Await(Resources()->LoadCatalog("x", static_cast<CatalogsType>(7)));
  EXPECT_EQ(TakeErrors("Not found catalog type: 7"), 1);
}

// Each type keeps its own container under its own name; the news is kept as the shared catalogue is.
TEST_F(CatalogsTest, EachTypeOfCatalogueHasItsOwnNamedContainer) {
  Start();
  Await(Resources()->LoadCatalog("Shared", CatalogsType::News));
  for (const auto& [type, uid] :
       {std::pair{CatalogsType::Main, "Main"}, {CatalogsType::Shared, "Shared"}, {CatalogsType::News, "News"}}) {
    const auto container = As<ICatalogsContainer>(Await(Resources()->ActivateCatalog(uid, type)));
    ASSERT_TRUE(container) << uid;
    // The news was loaded under the id "Shared", but its container still answers with its own
    // name.
    EXPECT_EQ(container->Uid(), uid);
    EXPECT_EQ(container->GetCatalogsType(), type);
  }
  // The news has no keys to preload, and asking for them logs the same error as the shared
  // catalogue does.
  EXPECT_TRUE(Resources()->GetKeysForPreload("x", CatalogsType::News).empty());
  EXPECT_EQ(TakeErrors("Shared catalog can't be preload from server"), 1);
}

// The shared catalogue counts its keys once for each session that activated it: a reload takes the old session's
// back, so that one removal of a loaded key releases it, and a second finds nothing to remove.
TEST_F(CatalogsTest, ASessionsCataloguesGiveTheirKeysBackAsItEnds) {
  Start();
  ReloadGame();
  Read("Note");
  const std::string guid = Resources()->GetGuidByKey("Note");
  ASSERT_TRUE(Resources()->IsCached(guid));
  ContentCatalogRefsCounter::RemoveLocations({guid});
  EXPECT_FALSE(Resources()->IsCached(guid));
  // Reading loads the asset anew but does not raise the count, so the removal that follows has
  // nothing to take and is reported.
  EXPECT_EQ(Read("Note"), "built in");
  ContentCatalogRefsCounter::RemoveLocations({guid});
  EXPECT_EQ(TakeErrors("Bug. Try remove removed element! Key: " + guid), 1);
  ContentCatalogRefsCounter::AddLocations({guid});  // For the catalogue, which gives it back as the session ends.

  // A key that nothing loaded is forgotten without a word.
  ContentCatalogRefsCounter::AddLocations({"Nowhere"});
  ContentCatalogRefsCounter::RemoveLocations({"Nowhere"});
}

TEST_F(CatalogsTest, AnActivationThatFailedCanBeTriedAgainWithAnotherLoad) {
  Start();
  // The container is used without the service. Its loads hang on task sources, so the test decides
  // when each one ends and how.
  const auto container = New<MainCatalogsContainer>();
  const TaskSource<Ref<ContentCatalogData>> offline;
  const Task<> first = container->LoadCatalog("Main", offline.GetTask());
  // The activation is asked for while its load is still pending, so it waits for that load and
  // fails with it.
  const Task<Ref<ILocatorContainer>> failedActivation = container->ActivateCatalog("Main");
  offline.Fail("offline");
  EXPECT_THROW(Await(first), Error);
  EXPECT_THROW(Await(failedActivation), Error);
  // The failure must leave no location map, or the second activation could not be told from the
  // first.
  EXPECT_FALSE(container->GetLocationMap());

  const TaskSource<Ref<ContentCatalogData>> online;
  online.Complete(ContentCatalogData::Parse(PackWith("again").at(SharedDocument)));
  Await(container->LoadCatalog("Main", online.GetTask()));
  Await(container->ActivateCatalog("Main"));
  ASSERT_TRUE(container->GetLocationMap());
  EXPECT_TRUE(container->GetLocationMap()->FindAsset("Note"));
  // Once the catalogue is active, the container refuses another load, even of data that is at
  // hand.
  EXPECT_THROW(Await(container->LoadCatalog("Main", online.GetTask())), Error);
}

TEST_F(CatalogsTest, ARequestBeyondTheLimitWaitsForAPlace) {
  Start();
  Read("Note");
  Fetched.clear();
  // Each answer takes 1 s, so at the check after 500 ms no request has finished and no place has
  // come free.
  Game().Server().Fail(
      {.What = ServerFault::Kind::Delay, .Path = "/static", .Count = ServerFault::Always, .Duration = 1s});
  const auto queue = New<WebRequestQueue>();
  Task<WebResponse> last;
  // The loop runs one time more than the limit, and "last" keeps the request that has to wait.
  for (int count = 0; count <= WebRequestQueue::MaxRequests; ++count)
    last = queue->QueueRequest({.Url = "https://tidewell.local/static/versioning.json"}, {});
  RunFor(500ms);
  EXPECT_EQ(Fetched.size(), WebRequestQueue::MaxRequests);
  // The waiting request goes out when an earlier one ends, and succeeds like the others.
  EXPECT_TRUE(Await(last).IsSuccess());
}

// A bundle's request keeps the program's own limits where its catalogue gives none, or gives 0.
TEST(BundleRequestOptionsTest, ATimeoutAndARedirectLimitApplyOnlyAboveZero) {
  // The defaults are read from a fresh request, so the table stays right if they change.
  const WebRequest plain;
  const struct {
    const char* Options;
    TimeSpan Timeout;
    int MaxRedirects;
  } cases[] = {
      {R"({})", plain.Timeout, plain.MaxRedirects},
      {R"({"m_Timeout": 0, "m_RedirectLimit": 0})", plain.Timeout, plain.MaxRedirects},
      {R"({"m_Timeout": -5, "m_RedirectLimit": -1})", plain.Timeout, plain.MaxRedirects},
      {R"({"m_Timeout": 60, "m_RedirectLimit": 3})", std::chrono::seconds(60), 3},
  };
  for (const auto& row : cases) {
    WebRequest request;
    BundleRequestOptions::FromJson(Json::Parse(row.Options)).ApplyTo(request);
    EXPECT_EQ(request.Timeout, row.Timeout) << row.Options;
    EXPECT_EQ(request.MaxRedirects, row.MaxRedirects) << row.Options;
  }
  // A limit that is not given reads as -1, which differs from a given 0, although ApplyTo leaves
  // the request alone for both.
  EXPECT_EQ(BundleRequestOptions::FromJson(Json::Parse("{}")).RedirectLimit, -1);
}

}  // namespace
}  // namespace Tidewell
