#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "base/bytes/files.h"
#include "base/object/live_objects.h"
#include "base/text/format.h"
#include "engine/device/platform.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_utility.h"
#include "game/core/text/strings.h"
#include "server/neighborhood/clan_bots.h"
#include "server/services/news_server.h"
#include "server/state/bot_farms.h"
#include "server/state/tester_farms.h"
#include "server/storage/database.h"
#include "tests/support/profile_test.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// The rows of the players of this device: the server's bot players, the bot members of its clans and the farm it keeps
// for testers lie beside them.
std::string NotABot() {
  std::string ids;
  for (const auto& bot : BotFarms::Bots()) ids += (ids.empty() ? "'" : ", '") + bot.Id + "'";
  ids += Format(", '{}'", TesterFarms::ComparisonFarmId);
  return Format("player NOT IN ({}) AND player NOT LIKE '{}%'", ids, ClanBots::IdPrefix);
}

// A farm with something to lose.
class RobustnessTest : public ProfileTest {
protected:
  RobustnessTest() {
    StartGame();
    Json state = SavedState();
    state.Set("firstName", "Ada");
    StopGame();
    StartWithState(state.ToText());
    SavedState();
    StopGame();
  }

  // Starts, and steps until the player is playing or has been told why not. Answers whether they were told.
  bool Launch(const std::optional<ServerFault>& fault = std::nullopt) {
    BeginGame();
    int hits = 0;
    const Subscription watch = Server().OnRequest.Subscribe([&](const WebRequest& request) {
      hits += fault && request.Url.starts_with(std::string(GameServerUrl) + fault->Path);
    });
    if (fault) Server().Fail(*fault);
    const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
    const auto desktop = Cast<RecordingDesktop>(Platform::Desktop());
    const auto isTold = [&] { return LookFor("Veil").IsVisible || !desktop->ShownBoxes.empty(); };
    EXPECT_NO_THROW(RunUntil([&] { return launch.IsSucceeded() || isTold(); }));
    RunFor(8s);
    if (fault) EXPECT_GT(hits, 0) << "nothing asked for " << fault->Path;
    return isTold();
  }

  // Starts, and expects the player to be either playing or told why not, with the farm kept.
  void ExpectGameOrAlert(const std::optional<ServerFault>& fault = std::nullopt) {
    Launch(fault);
    EXPECT_EQ(Server().PlayerState()["firstName"], Json("Ada"));
    StopGame();
    TakeErrors();
  }

  // Whether an alert that the player was shown says this.
  static bool AlertSays(const std::string& text) {
    const auto desktop = Cast<RecordingDesktop>(Platform::Desktop());
    return LookFor(Format("\"{}\"", text)).IsVisible ||
           std::ranges::any_of(desktop->ShownBoxes, [&](const MessageBox& box) { return box.Message.contains(text); });
  }

  std::string DatabaseFile() const { return DataFolder() + "/server.db"; }
};

TEST_F(RobustnessTest, ALostCutOrGarbledReplyNeitherHangsTheStartNorCostsTheFarm) {
  using enum ServerFault::Kind;
  for (const char* path :
       {"/environment", "/time", "/versioning", "/static", "/adapters/state", "/adapters/pack", "/ab-tests"}) {
    for (const ServerFault& fault :
         {ServerFault{.What = DropReply}, ServerFault{.What = CutOff}, ServerFault{.What = Reply, .Body = "}garbage<"},
          ServerFault{.What = Reply, .Body = "NaN:abcd"}}) {
      SCOPED_TRACE(Format("{} {} {}", path, static_cast<int>(fault.What), fault.Body));
      ServerFault onPath = fault;
      onPath.Path = path;
      ExpectGameOrAlert(onPath);
    }
  }
}

// The feeds beside the state: whether each is cut off, garbled or refused at every try, the start ends in play or in an
// alert, and the farm is kept.
TEST_F(RobustnessTest, ACutGarbledOrRefusedFeedNeitherHangsTheStartNorCostsTheFarm) {
  SellsOffers = true;
  RunsEvents = true;
  StartWithState(R"({"firstName": "Ada", "consumables": {"level": 6},
    "persistentData": {"expeditions_available": "true"}})");
  SavedState();
  StopGame();
  using enum ServerFault::Kind;
  for (const char* path : {"/offers", "/location-schedules", "/analytics", "/sdk"}) {
    for (const ServerFault& fault :
         {ServerFault{.What = CutOff}, ServerFault{.What = Delay, .Duration = Hours(1)},
          ServerFault{.What = Reply, .Body = "}garbage<"},
          ServerFault{
              .What = Reply, .Body = R"({"status":"error","error":"the request is too large"})", .Status = 413}}) {
      SCOPED_TRACE(Format("{} {} {}", path, static_cast<int>(fault.What), fault.Body));
      ServerFault onPath = fault;
      onPath.Path = path;
      onPath.Count = ServerFault::Always;
      RestartEngine();  // The SDKs report a session once a process.
      ExpectGameOrAlert(onPath);
    }
  }
}

// The server's database, damaged in five ways: garbage, cut short, its header, every page after the first, or a run of
// pages in its middle; or, in a folder that has held the farm, empty, without the farm, or gone. The player is told
// that, and not to look at the connection; nothing at all is written into the file, nor is one made where there was
// none, and once it is mended the farm is back.
TEST_F(RobustnessTest, ADamagedDatabaseIsReportedAndNotWrittenOver) {
  RestartEngine();
  const std::string saved = ReadFile(DatabaseFile()).value();
  constexpr size_t MiB = 1 << 20;
  ASSERT_GT(saved.size(), MiB + MiB / 4);
  const auto overwritten = [&](size_t from, size_t length) {
    std::string damaged = saved;
    for (size_t at = from; at < std::min(damaged.size(), from + length); ++at) damaged[at] = static_cast<char>(at * 7);
    return damaged;
  };
  const auto withoutTheFarm = [&] {
    Database(DatabaseFile()).Run(("DELETE FROM states WHERE " + NotABot()).c_str());
    std::string left = ReadFile(DatabaseFile()).value();
    WriteFileAtomically(DatabaseFile(), saved);
    return left;
  };
  for (const auto& [name, damaged] : std::vector<std::pair<std::string, std::optional<std::string>>>{
           {"garbage", "}garbage<"},
           {"cut short", saved.substr(0, saved.size() / 2)},
           {"header", overwritten(0, 100)},
           {"pages", overwritten(4096, saved.size())},
           {"a page in the middle", overwritten(MiB, MiB / 4)},
           {"empty", ""},
           {"without the farm", withoutTheFarm()},
           {"gone", std::nullopt}}) {
    SCOPED_TRACE(name);
    RestartEngine();  // which closes the database, and folds its log into it
    ASSERT_FALSE(std::filesystem::exists(DatabaseFile() + "-wal"));
    if (damaged)
      WriteFileAtomically(DatabaseFile(), *damaged);
    else
      std::filesystem::remove(DatabaseFile());
    EXPECT_TRUE(Launch());
    EXPECT_TRUE(AlertSays("The farm saved on this device is damaged and can't be read")) << DescribeScreen();
    EXPECT_FALSE(AlertSays("check your connection"));
    StopGame();
    TakeErrors();
    EXPECT_TRUE(ReadFile(DatabaseFile()) == damaged) << "the damaged database was written over";

    RestartEngine();
    WriteFileAtomically(DatabaseFile(), saved);
    ExpectGameOrAlert();
  }
}

// A folder that has not held the farm, as one played only on a server elsewhere, starts it in an empty database.
TEST_F(ProfileTest, AnEmptyDatabaseInAFolderThatHeldNoFarmStartsOne) {
  WriteFileAtomically(DataFolder() + "/server.db", "");
  StartGame();
  EXPECT_GT(Count("coin"), 0);
  StopGame();
}

// The database's log, as a killed game leaves it, damaged at its head or in its middle: what the log held may be
// lost, and nothing else.
TEST_F(RobustnessTest, ADamagedDatabaseLogCostsAtMostWhatItHeld) {
  RestartEngine();
  const std::string saved = ReadFile(DatabaseFile()).value();
  StartGame();
  SetCount("coin", 777);
  SavedState();
  const std::string log = ReadFile(DatabaseFile() + "-wal").value();
  ASSERT_GT(log.size(), 4096u);
  StopGame();
  // Whole first, to show that the log is read.
  for (const size_t from : {log.size(), size_t{0}, log.size() / 2}) {
    SCOPED_TRACE(from);
    RestartEngine();
    std::string damaged = log;
    for (size_t at = from; at < std::min(damaged.size(), from + 1000); ++at) damaged[at] = static_cast<char>(at * 7);
    WriteFileAtomically(DatabaseFile(), saved);
    WriteFileAtomically(DatabaseFile() + "-wal", damaged);
    std::filesystem::remove(DatabaseFile() + "-shm");
    if (from == log.size()) {
      StartGame();
      EXPECT_EQ(Count("coin"), 777);
      StopGame();
    }
    ExpectGameOrAlert();
  }
}

// Cut short, not an object, noise, or with a part or a count of the wrong kind at some depth. The server can tell the
// first three, the game the others; each time the player hears that the farm is damaged, and the stored document is
// left as it was, byte for byte, through the start and its end (the one that SIGTERM asks for too). The welcome-back
// gift that the read would bring waits for a farm that is sound, and comes with it.
TEST_F(RobustnessTest, ADamagedStateDocumentIsReportedAndNotWrittenOver) {
  RestartEngine();
  const auto document = [&] {
    Database database(DatabaseFile());
    return database.Run(("SELECT document FROM states WHERE " + NotABot()).c_str()).at(0).at(0);
  };
  // Written as no server writes it, so that a document stored again shows.
  const std::string saved = Json::Parse(document()).ToIndentedText();
  Database(DatabaseFile()).Run(("UPDATE states SET document = ? WHERE " + NotABot()).c_str(), {saved});
  const auto damagedAt = [&](const std::string& path, const char* value) {
    Json state = Json::Parse(saved);
    const std::vector<std::string> steps = SplitCompact(path, ".");
    Json* place = &state;
    for (size_t step = 0; step + 1 < steps.size(); ++step)
      place = place->Find(steps[step]) ? place->Find(steps[step]) : &place->Set(steps[step], Json::Object());
    place->Set(steps.back(), Json::Parse(value));
    return state.ToIndentedText();
  };
  // As for a farm whose first start is behind it, and which has not had its gift yet.
  const auto owedTheWelcomeBack = [&](const std::string& text) {
    Database database(DatabaseFile());
    database.Run("DELETE FROM news_welcome_back");
    std::optional<Json> state = Json::TryParse(text);
    if (!state || !state->IsObject() || state->Get("migrationCompleted", false)) return text;
    state->Set("migrationCompleted", true);
    return state->ToIndentedText();
  };
  const auto welcomeBackGifts = [](const Json& state) {
    return state["cRewards"].IsArray()
               ? std::ranges::count(state["cRewards"].Items(), Json::Parse(NewsServer::WelcomeBackGift))
               : 0;
  };
  std::vector<std::pair<std::string, std::string>> damages = {
      {"cut short", R"({"firstName": "Ada", )"}, {"a list", "[]"}, {"noise", "}\x07q{ \xc3garbage"}};
  for (const auto& [path, value] : std::vector<std::pair<std::string, const char*>>{
           {"consumables", R"("none")"},
           {"consumables", R"(["coin", 5])"},
           {"consumables.level", R"("fifteen")"},
           {"consumables.level", "15.5"},
           {"consumables.coin", R"("lots")"},
           {"consumables.coin", "true"},
           {"consumables.coin", "4294967296"},
           {"consumables.expedition.energy", R"("lots")"},
           {"locations", "7"},
           {"locations.town", "7"},
           {"rate", "[1, 2]"},
           {"locations.town.custom", R"(["x"])"},
           {"locations.town.location_items", "true"},
           {"locations.town.location_items", R"([{"uid": "field", "col": 20, "row": 20}])"},
           {"locations.town.removed_location_items", R"({"1": 2})"},
           {"locations.town.location_items.9999", "7"},
           {"locations.town.location_items.9999", R"({"uid": "field", "col": "left"})"},
           {"locations.town.location_items.9999", R"({"uid": "field", "subItems": [7]})"},
           {"locations.town.location_items.9999", R"({"uid": "wooden_pier", "orders": [7]})"},
           {"locations.town.location_items.9999", R"({"uid": "wooden_pier", "orders": [{"req": {"wheat": "two"}}]})"},
           {"locations.town.location_items.9999", R"({"uid": "tunnel", "orders": [{"endTime": "soon"}]})"},
           {"ecopark", "7"},
           {"ecopark.unlocked_regions", R"("ecopark_meadow")"},
           {"ecopark.unlocked_regions", R"(["ecopark_meadow", 7])"},
           {"quests.closed", R"("sow_wheat")"},
           {"quests.started", R"(["feed_hens"])"},
           {"quests", "7"},
           {"achievements", R"(["crops_cut"])"},
           {"achievements.crops_cut", "7"},
           {"locations.town.spent_energy", R"("lots")"},
           {"chatGifts", "7"},
           {"chatGifts.1", "7"},
           {"chatGifts.1", R"({"request": "one", "consumable": "corn"})"}})
    damages.emplace_back(path + " = " + value, damagedAt(path, value));
  for (auto [name, damaged] : damages) {
    SCOPED_TRACE(name);
    damaged = owedTheWelcomeBack(damaged);
    Database(DatabaseFile()).Run(("UPDATE states SET document = ? WHERE " + NotABot()).c_str(), {damaged});
    RestartEngine();
    EXPECT_TRUE(Launch());
    EXPECT_TRUE(AlertSays("The farm saved on this device is damaged and can't be read")) << DescribeScreen();
    EXPECT_FALSE(AlertSays("check your connection"));
    StopGame();
    TakeErrors();
    RestartEngine();
    EXPECT_TRUE(document() == damaged) << "the damaged farm was written over";

    Database(DatabaseFile())
        .Run(("UPDATE states SET document = ? WHERE " + NotABot()).c_str(), {owedTheWelcomeBack(saved)});
    RestartEngine();
    ExpectGameOrAlert();
    EXPECT_EQ(welcomeBackGifts(Json::Parse(document())), welcomeBackGifts(Json::Parse(saved)) + 1)
        << "the gift held back from the damaged farm never came, or came twice";
  }
}

// The legacy server writes an empty record as an empty list. Such a part is new, not damage: the farm plays, and what
// the game writes into it is saved as a record and read back after a restart.
TEST_F(RobustnessTest, AnEmptyListWhereARecordBelongsIsANewPart) {
  StartGame();
  Json state = SavedState();
  StopGame();
  state.Set("consumables", Json::Array());
  state.Set("quests", Json::Array());
  Json* const town = state.Find("locations") ? state.Find("locations")->Find("town") : nullptr;
  ASSERT_TRUE(town && town->IsObject()) << state.ToText();
  town->Set("custom", Json::Array());

  RestartEngine();
  StartWithState(state.ToText());
  EXPECT_FALSE(AlertSays("damaged")) << DescribeScreen();
  SetCount("coin", 345);
  const Json saved = SavedState();
  StopGame();
  TakeErrors();
  EXPECT_EQ(saved["firstName"], Json("Ada"));
  EXPECT_EQ(saved["consumables"]["coin"], Json(345)) << saved["consumables"].ToText();
  EXPECT_TRUE(saved["quests"].IsObject()) << saved["quests"].ToText();

  RestartEngine();
  StartGame();
  EXPECT_EQ(Count("coin"), 345);
  EXPECT_EQ(Server().PlayerState()["firstName"], Json("Ada"));
  StopGame();
}

// Against a server elsewhere, the damage is the server's copy, and the player is told that instead.
TEST_F(RobustnessTest, ADamagedFarmOnAServerElsewhereIsToldSo) {
  class ElsewhereTransport final : public IWebTransport {
  public:
    explicit ElsewhereTransport(Ref<IWebTransport> server) : _server(std::move(server)) {}
    Task<WebResponse> Send(WebRequest request, CancellationToken token) override {
      return _server->Send(std::move(request), std::move(token));
    }
    WebResponse SendBlocking(const WebRequest& request) override { return _server->SendBlocking(request); }

  private:
    Ref<IWebTransport> _server;
  };

  RestartEngine();
  Json damaged =
      Json::Parse(Database(DatabaseFile()).Run(("SELECT document FROM states WHERE " + NotABot()).c_str()).at(0).at(0));
  damaged.Find("locations")->Find("town")->Find("location_items")->Set("9999", Json(7));
  Database(DatabaseFile()).Run(("UPDATE states SET document = ? WHERE " + NotABot()).c_str(), {damaged.ToText()});
  RestartEngine();
  BeginGame();
  Web::SetTransport(New<ElsewhereTransport>(Ref<IWebTransport>(&Server())));
  RunFor(8s);
  EXPECT_TRUE(AlertSays("The farm saved on the server is damaged and can't be read")) << DescribeScreen();
  EXPECT_FALSE(AlertSays("on this device"));
  StopGame();
  TakeErrors();
}

// Parts that are missing, null or empty are new to this farm: it plays, from their defaults.
TEST_F(RobustnessTest, APartialStateDocumentPlaysWithDefaults) {
  StartWithState(R"({"firstName": "Ada", "consumables": null, "rate": {}, "locations": {"town": {"custom": null}}})");
  EXPECT_GT(Count("coin"), 0);
  const Json after = SavedState();
  EXPECT_EQ(after["firstName"], Json("Ada"));
  EXPECT_TRUE(after["locations"]["town"]["location_items"].IsObject()) << after.ToText();
  StopGame();
}

// A mistake of the same kind in content is no damage to the farm: the player is offered a reload. One in what the
// launch list needs, or in what the models of the farm load.
TEST_F(RobustnessTest, ContentOfTheWrongKindIsNoDamagedFarm) {
  for (const auto& [file, text] : std::vector<std::pair<std::string, std::string>>{
           {"core/Process/Launch.json", R"({ "$type": "ProcessesConfig", "_processes": 7 })"},
           {"location/town/Locations/town.json", R"({ "$type": "LocationConfig", "_maps": 7 })"}}) {
    SCOPED_TRACE(file);
    SetContent(file, text);
    RestartEngine();
    EXPECT_TRUE(Launch());
    EXPECT_TRUE(AlertSays("check your connection")) << DescribeScreen();
    EXPECT_FALSE(AlertSays("The farm saved on this device is damaged"));
    StopGame();
    EXPECT_GT(TakeErrors("expected a list, found 7"), 0);
    TakeErrors();
    SetContent(file, ReadFile("content/" + file).value());
  }
}

TEST_F(RobustnessTest, DamagedFilesOnTheDeviceDoNotCostTheFarm) {
  for (const auto& file : std::filesystem::recursive_directory_iterator(DataFolder())) {
    const std::string name = file.path().filename();
    if (file.is_regular_file() && !name.starts_with("server.db") && name != "device_id")
      WriteFileAtomically(file.path(), "}garbage<");
  }
  RestartEngine();
  ExpectGameOrAlert();

  // The preferences know the player too.
  WriteFileAtomically(DataFolder() + "/device_id", "}garbage<");
  RestartEngine();
  ExpectGameOrAlert();
}

// The preferences and the device's id each name the player. With both damaged the game cannot know whose farm is saved
// here: it says so, and starts no new one beside it, however often it is started. With the id mended, the farm is back.
TEST_F(RobustnessTest, ADamagedDeviceIdAndDamagedPreferencesStartNoNewFarm) {
  RestartEngine();
  const std::string deviceId = ReadFile(DataFolder() + "/device_id").value();
  const auto players = [&] {
    return Database(DatabaseFile()).Run(("SELECT player FROM states WHERE " + NotABot()).c_str());
  };
  const auto before = players();
  for (const char* file : {"device_id", "preferences.json", "preferences.backup.json"})
    WriteFileAtomically(DataFolder() + "/" + file, "}garbage<");
  for (int start = 0; start < 2; ++start) {
    RestartEngine();
    EXPECT_TRUE(Launch());
    EXPECT_TRUE(AlertSays("no farm can be opened")) << DescribeScreen();
    EXPECT_FALSE(AlertSays("check your connection"));
    StopGame();
    TakeErrors();
  }
  RestartEngine();
  EXPECT_EQ(players(), before) << "a new player was started";
  EXPECT_EQ(ReadFile(DataFolder() + "/device_id"), "}garbage<");

  WriteFileAtomically(DataFolder() + "/device_id", deviceId);
  RestartEngine();
  ExpectGameOrAlert();
}

TEST_F(RobustnessTest, AStartThatFailsSaysSo) {
  ExpectGameOrAlert(ServerFault{.What = ServerFault::Kind::Reply, .Path = "/environment", .Body = "[]"});
}

// What the heap holds, less what it has given back; 0 where the sanitizers bring an allocator of their own. The
// database's page cache is left out: it fills with the server's growing tables up to a bound of its own, some 2 MB.
size_t HeapInUse() {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  return 0;
#else
  return mallinfo2().uordblks - static_cast<size_t>(sqlite3_memory_used());
#endif
}

TEST_F(RobustnessTest, ReloadsOfTheTownLeaveNothingBehind) {
  StartGame();
  const auto reload = [&](int times) {
    for (int time = 0; time < times; ++time) ReloadGame();
    Step();
    return std::pair(LiveObjects(), HeapInUse());
  };
  auto [objectsBefore, heapBefore] = reload(3);
  const auto [objectsAfter, heapAfter] = reload(40);
  // A few come and go with the moment, such as gulls; a leak would leave forty.
  for (const auto& [type, count] : objectsAfter) EXPECT_LT(count, objectsBefore[type] + 10) << type;
  std::printf("heap in use after 3 reloads: %zu, after 40 more: %zu\n", heapBefore, heapAfter);
  // What a destroyed object leaves in a record by its id holds the object's memory until the record is swept.
  EXPECT_LE(heapAfter, heapBefore + heapBefore / 200) << "more than 0.5% growth";
}

}  // namespace
}  // namespace Tidewell
