#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/orders_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/messages/ui_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location/camera/camera_service.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/placement/place_commands.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/services/time/i_time_service.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "tools/pack_builder/pack_builder.h"
#include "tools/pack_builder/pack_plan.h"

namespace Tidewell {
namespace {

// Quests of the bench that follow goods, contracts and items, so that every harvest and every new item checks them.
constexpr int RunningQuests = 50;
constexpr int ClosedQuests = 280;
constexpr int StartedQuests = 20;

std::string BenchQuest(const std::string& uid) {
  return R"({ "$type": "QuestConfig", "_quest": { "$type": "Quest", "_uid": ")" + uid +
         R"(", "_startSubQuestUid": "main",
    "_subQuests": [{ "$type": "SubQuest", "_uid": "main",
      "_triggers": [{ "$type": "ConsumableChangeTrigger", "_anyConsumable": true },
                    { "$type": "CollectedContractTrigger" }, { "$type": "LocationItemCreatedTrigger" }],
      "_completeConditions": [
        { "$type": "ConsumableCountCondition", "_serializeId": "goods", "_consumableConfigs": ["Consumables/wheat"],
          "_minCount": 1000000 },
        { "$type": "OwnCounterCondition", "_serializeId": "cut", "_serializeUid": "cut_count", "_minCount": 1000000,
          "_triggers": [{ "$type": "CollectedContractTrigger" }] },
        { "$type": "LocationItemCountCondition", "_serializeId": "fields", "_locationItemConfigs": ["LocationItems/field"],
          "_minCount": 1000000 }] }] } })";
}

std::string BenchAchievement(int index) {
  return R"({ "$type": "AchievementConfig", "_achievement": { "$type": "Achievement", "_uid": "bench_)" +
         std::to_string(index) + R"(", "_triggers": [{ "$type": "CollectedContractTrigger" }],
    "_achievementSteps": [{ "$type": "AchievementStep", "_headerKey": "achievement.crops_cut.desc",
      "_descriptionKey": "achievement.crops_cut.desc", "_condition": { "$type": "OwnCounterCondition",
        "_serializeId": "condition", "_serializeUid": "count", "_minCount": 1000000,
        "_triggers": [{ "$type": "CollectedContractTrigger" }] } }] } })";
}

// The quests and achievements of the bench beside the town's own.
void AddBenchQuests(ContentFiles& content) {
  Json manager = Json::Object({{"$type", "QuestManagerConfig"}});
  Json infos = Json::Array();
  for (const int count : {RunningQuests, ClosedQuests}) {
    const std::string prefix = count == RunningQuests ? "bench_" : "bench_closed_";
    for (int index = 0; index < count; ++index) {
      const std::string uid = prefix + std::to_string(index);
      content["narrative/bench/Quests/Bench/" + uid + ".json"] = BenchQuest(uid);
      infos.Add(Json::Object({{"_questUid", uid}, {"_questConfigReference", "Quests/Bench/" + uid}}));
    }
  }
  manager.Set("_questConfigReferenceInfos", std::move(infos));
  content["narrative/quests/Quests/town.json"] = manager.ToText();

  Json achievements = Json::Array();
  for (int index = 0; index < 10; ++index) {
    content["narrative/bench/Achievements/Bench/" + std::to_string(index) + ".json"] = BenchAchievement(index);
    achievements.Add("Achievements/Bench/" + std::to_string(index));
  }
  std::string& town = content.at("location/town/Process/LoadLocation_town.json");
  const std::string listed = R"("_achievementConfigReferences": [)";
  town.replace(town.find(listed), listed.size(),
               listed + achievements.ToText().substr(1, achievements.ToText().size() - 2) + ",");
}

// The order givers and the shore's customers and gifts, which a new town has. The first layout brings them into every
// stored town, so the bench pack leaves them out of it and only the towns that ask for them have them.
const std::vector<std::string> AskedForUids{"wooden_pier", "tunnel",     "paddler",      "paddler_2",
                                            "beach_guy",   "beach_girl", "balloon_gift", "funicular"};

void RemoveAskedForFromFirstLayout(ContentFiles& content) {
  const std::string path = "location/town/Town/InitialItems.json";
  Json layout = ParseContentFile(path, content.at(path));
  std::vector<Json>& infos = layout.Find("_locationItemInfos")->Items();
  std::erase_if(infos, [](const Json& info) {
    return std::ranges::find(AskedForUids, info["Uid"].String()) != AskedForUids.end();
  });
  content[path] = layout.ToText();
}

// The starter pack with no limits in the shop, which would hide all but a few fields, factories and trees of a town,
// and without the order givers and the shore in its first layout.
const std::string& PackWithoutLimits(bool withQuests = false) {
  static const TemporaryFolder plain;
  static const TemporaryFolder quests;
  static bool isWritten[2] = {};
  const TemporaryFolder& folder = withQuests ? quests : plain;
  if (!std::exchange(isWritten[withQuests], true)) {
    ContentFiles content = ReadContentFolder("content");
    if (withQuests) AddBenchQuests(content);
    RemoveAskedForFromFirstLayout(content);
    for (auto& [path, bytes] : content) {
      if (!path.ends_with(".shop")) continue;
      Json shop = ParseContentFile(path, bytes);
      std::vector<std::string> uids;
      for (const auto& entry : shop.Members()) uids.push_back(entry.Key);
      for (const auto& uid : uids) shop.Find(uid)->Set("limits", Json::Object({{"1", -1}}));
      bytes = shop.ToText();
    }
    WritePack(MakePack(std::move(content)), folder.Path());
  }
  return folder.Path();
}

// The host's clock starts here, so these are the ends of work that is done, or still under way for the whole run.
constexpr int64_t StartTime = 1780304400;
constexpr int64_t Done = StartTime - 60;
constexpr int64_t Later = StartTime + 3600;

Json Contract(const std::string& uid, int64_t end) { return Json::Array({uid, end, true, false}); }

// One of twenty kinds, in the proportions of a grown farm: fields, some of them ripe; factories and trees at work;
// a hen house; and decorations.
Json MixedItem(int64_t index) {
  static const std::vector<std::string> crops{"wheat", "corn", "carrot", "tomato"};
  static const std::vector<std::pair<std::string, std::string>> factories{
      {"bakery", "bread"}, {"dairy", "butter"}, {"feed_mill", "chicken_feed"}};
  static const std::vector<std::pair<std::string, std::string>> trees{{"apple_tree", "apple"},
                                                                      {"cherry_tree", "cherry"}};
  static const std::vector<std::string> decorations{"palm", "bench", "lantern", "hay_bale", "parasol", "flower_bed"};
  const int64_t kind = index % 20;
  const int64_t round = index / 20;
  if (kind < 8) {
    Json field = Json::Object({{"uid", "field"}, {"state", "producing1"}, {"maxContracts", 1}});
    field.Set("contracts", Contract(crops[(kind + round) % crops.size()], kind % 4 == 0 ? Done : Later));
    return field;
  }
  if (kind < 10) {
    const auto& [uid, product] = factories[(kind + round) % factories.size()];
    Json factory = Json::Object({{"uid", uid}, {"state", "producing"}, {"maxContracts", 2}});
    factory.Set("contracts", Contract(product, kind == 8 ? Done : Later));
    return factory;
  }
  if (kind < 13) {
    const auto& [uid, fruit] = trees[(kind + round) % trees.size()];
    Json tree = Json::Object({{"uid", uid}, {"state", "producing1"}, {"maxContracts", 1}});
    tree.Set("contracts", Contract(fruit, kind == 10 ? Done : Later));
    return tree;
  }
  if (kind == 13) {
    Json hen = Json::Object({{"uid", "hen"}, {"col", 1}, {"row", 1}, {"state", "producing"}});
    hen.Set("contracts", Contract("egg", Later));
    Json coop = Json::Object({{"uid", "chicken_coop"}, {"state", "idle"}, {"maxContracts", 1}});
    coop.Set("contracts", Contract("egg", Later));
    coop.Set("subItems", Json::Array({hen}));
    return coop;
  }
  return Json::Object({{"uid", decorations[(kind + round) % decorations.size()]}, {"state", "idle"}});
}

// The order givers of a town: the pier, near the corner where the view is, and the tunnel.
enum class Givers { None, PierAndTunnel };

// What a town holds besides its mixed items.
struct TownSetup {
  int64_t Fences = 0;  // That many of its decorations become fences of one kind, in rows of ten, so that they join.
  Givers OrderGivers = Givers::None;
  bool WithShore = false;
  std::optional<Json> Quests;  // The stored quest table; with it, the pack has the bench quests.
  int FinishedOffers = 0;      // Offer records of past sales, completed and skipped, in the stored layout.
};

// The items stand in rings around one corner, four cells apart, so that a larger town only adds what is out of sight.
// The paddlers, the beach customers, the balloon and the funicular, where a new town has them.
void AddShore(Json& items) {
  const std::vector<std::tuple<int, std::string, int, int>> shore{
      {702, "paddler", 15, 10},   {703, "paddler_2", 19, 11},    {704, "beach_guy", 5, 16},
      {705, "beach_girl", 8, 14}, {700, "balloon_gift", 11, 26}, {701, "funicular", 14, 17}};
  for (const auto& [id, uid, col, row] : shore)
    items.Set(std::to_string(id), Json::Object({{"uid", uid}, {"col", col}, {"row", row}, {"state", "idle"}}));
}

Json TownWithItems(int64_t count, const TownSetup& setup) {
  Json items = Json::Object();
  int64_t fences = setup.Fences;
  if (setup.OrderGivers == Givers::PierAndTunnel) {
    items.Set("900", Json::Object({{"uid", "wooden_pier"}, {"state", "idle"}, {"col", 4}, {"row", 8}}));
    items.Set("910", Json::Object({{"uid", "tunnel"}, {"state", "idle"}, {"col", 2}, {"row", 3}}));
  }
  for (int64_t index = 0; index < count; ++index) {
    const auto ring = static_cast<int64_t>(std::sqrt(index));
    const int64_t along = index - ring * ring;
    Json item = MixedItem(index);
    item.Set("col", 8 + 4 * std::min(along, ring));
    item.Set("row", 8 + 4 * std::min(2 * ring - along, ring));
    if (fences > 0 && index % 20 >= 14) {
      const int64_t fence = --fences;
      item = Json::Object({{"uid", "picket_fence"}, {"state", "idle"}});
      item.Set("col", 1001 + 2 * (fence / 10));
      item.Set("row", 1001 + fence % 10);
    }
    items.Set(std::to_string(1000 + index), std::move(item));
  }
  if (setup.WithShore) AddShore(items);
  const Json town = Json::Object({{"state", "started"}, {"location_items", items}});
  return Json::Object({{"consumables", Json::Object({{"level", 15}, {"silo_capacity", 5000}, {"barn_capacity", 5000}})},
                       {"locations", Json::Object({{"town", town}})}});
}

// Records as the offers of many past weeks leave them; the state has been migrated, so that they stay.
Json FinishedOfferTable(int count) {
  Json completed = Json::Object();
  Json skipped = Json::Object();
  for (int index = 0; index < count; ++index) {
    const std::string uid = "bench_offer_" + std::to_string(index);
    Json record = Json::Object({{"className", "CrossPromoOffer"},
                                {"uid", uid},
                                {"skin", "cross_promo"},
                                {"type", "cross_promo"},
                                {"start_time", 1'700'000'000 + index},
                                {"endTime", 1'700'086'400 + index},
                                {"count_started", 1},
                                {"completed_time", 1'700'050'000 + index}});
    (index % 2 == 0 ? completed : skipped).Set(uid, std::move(record));
  }
  return Json::Object({{"complete", completed}, {"skipped_server", skipped}});
}

// The town's stored quests, in the older layout: some running, and for a start many closed.
Json QuestTable(int running, int closed) {
  Json started = Json::Object();
  const Json subQuest = Json::Object({{"main", Json::Object({{"state", "started"}})}});
  for (int index = 0; index < running; ++index)
    started.Set("bench_" + std::to_string(index), Json::Object({{"sq", subQuest}, {"seen", true}}));
  Json closedUids = Json::Array();
  for (int index = 0; index < closed; ++index) closedUids.Add("bench_closed_" + std::to_string(index));
  return Json::Object({{"closed", closedUids}, {"started", started}});
}

struct GeneratedTown {
  explicit GeneratedTown(int64_t count, TownSetup setup = {})
      : Setup(std::move(setup)), Game({.ContentFolder = PackWithoutLimits(Setup.Quests.has_value())}) {
    AdSdk::SetHasUserConsent(true);
    Json state = TownWithItems(count, Setup);
    if (Setup.Quests) state.Set("quests", *Setup.Quests);
    if (Setup.FinishedOffers > 0) {
      state.Set("offers", FinishedOfferTable(static_cast<int>(Setup.FinishedOffers)));
      state.Set("migrationCompleted", true);
    }
    Game.Server().SetPlayerState(state);
  }

  void Launch() {
    const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
    if (!Host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) throw Error("The town does not start");
  }

  TownSetup Setup;
  TemporaryFolder DataFolder;
  HeadlessHost Host{{.DataFolder = DataFolder.Path()}};
  GameApplication Game;
};

double StartedQuestCount() {
  const auto quests = Session::Service::Get<IQuestsService>()->Quests();
  return static_cast<double>(std::ranges::count_if(
      quests, [](const Ref<IQuest>& quest) { return quest->CurrentState() == QuestState::Started; }));
}

// Two of the boat's orders are skipped and count down their waits.
void SkipTwoBoatOrders() {
  const auto orders = Session::Provider::Get<IOrdersProvider>()->GetOrders(OrderType::Boat);
  const auto pier = LocationItemsUtility::Provider()->GetLocationItems(
      [](const Ref<ILocationItem>& item) { return item->Uid() == "wooden_pier"; });
  const DateTime end = Session::Service::Get<ITimeService>()->CurrentTime() + 10min;
  for (size_t index = 0; index < std::min<size_t>(2, orders.size()) && !pier.empty(); ++index)
    UpdateOrderCommand(pier.front(), orders[index]->Id(), false, true, end).Execute().Forget();
}

// A whole frame, short of drawing. Besides the mean, the slowest frames: work that falls on the same frame shows
// there and not in the mean.
void FrameOf(benchmark::State& state, GeneratedTown& town) {
  town.Launch();
  town.Host.RunFor(5s);
  // With the givers, the pier has its orders of the level, two of them skipped, the tunnel serves, and the boat
  // button shows.
  if (town.Setup.OrderGivers == Givers::PierAndTunnel) {
    SkipTwoBoatOrders();
    town.Host.RunFor(1s);
    state.counters["orders"] = Session::Provider::Get<IOrdersProvider>()->GetOrders(OrderType::Boat).size();
  }
  std::vector<double> frames;
  frames.reserve(state.max_iterations);
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    town.Host.Step();
    frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
  }
  std::ranges::sort(frames);
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  state.counters["p99_us"] = frames.at(frames.size() * 99 / 100);
  state.counters["max_us"] = frames.back();
}

void Frame(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  FrameOf(state, town);
}

// The same town with the shore's customers and gifts on it.
void FrameWithShore(benchmark::State& state) {
  GeneratedTown town(5000, {.WithShore = true});
  FrameOf(state, town);
}

// The same with quests and achievements that listen to every harvest.
void FrameWithQuests(benchmark::State& state) {
  GeneratedTown town(5000, {.Quests = QuestTable(RunningQuests, 0)});
  FrameOf(state, town);
  state.counters["started"] = StartedQuestCount();
}

// From a new session to the first playable frame.
void StartOf(benchmark::State& state, GeneratedTown& town) {
  for (auto _ : state) town.Launch();

  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

void Start(benchmark::State& state) {
  PackWithoutLimits();
  GeneratedTown town(state.range(0));
  StartOf(state, town);
}

// The same with a long history of quests to restore.
void StartWithQuests(benchmark::State& state) {
  PackWithoutLimits(true);
  GeneratedTown town(5000, {.Quests = QuestTable(StartedQuests, ClosedQuests)});
  StartOf(state, town);
  state.counters["quests"] = static_cast<double>(Session::Service::Get<IQuestsService>()->Quests().size());
}

// Every fence hears every item's creation, so a town of fences must start about as fast as one without.
void FrameWithFences(benchmark::State& state) {
  GeneratedTown town(5000, {.Fences = 500});
  FrameOf(state, town);
}

// The same with a long history of offers, until the offers are in.
void StartWithOffers(benchmark::State& state) {
  PackWithoutLimits();
  GeneratedTown town(5000, {.FinishedOffers = 300});
  for (auto _ : state) {
    town.Launch();
    if (!town.Host.RunUntil([] { return Session::Provider::Get<IOffersProvider>()->IsReady(); }, 600s))
      throw Error("The offers do not come in");
  }
  state.counters["offers"] = static_cast<double>(Session::Provider::Get<IOffersProvider>()->Offers().size());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

void StartWithFences(benchmark::State& state) {
  PackWithoutLimits();
  GeneratedTown town(5000, {.Fences = 500});
  StartOf(state, town);
}

void FrameWithOrders(benchmark::State& state) {
  GeneratedTown town(5000, {.OrderGivers = Givers::PierAndTunnel});
  FrameOf(state, town);
}

// What a sickle sweep over a hundred ripe fields tells the listeners: a hundred crops, each its own
// UpdateConsumables, as the harvest adds them. With the givers, the boat button, the papers and the pier popup hear it.
void SweepFor(benchmark::State& state, int fields, Givers givers) {
  GeneratedTown town(500, {.OrderGivers = givers});
  town.Launch();
  town.Host.RunFor(5s);
  if (givers == Givers::PierAndTunnel) {
    Message::Orders::Boat::ScreenButtonClicked::Publish();
    town.Host.RunFor(1s);
  }
  const auto wheat = ConsumableUtility::TryGetConsumableConfigByUid("wheat").Result();
  for (auto _ : state) {
    for (int field = 0; field < fields; ++field)
      AddConsumablesCommand{.Consumables = {{wheat, 1}}, .SourceActionName = "crop_finished"}.Execute().Forget();
    state.PauseTiming();
    SpendConsumablesCommand{.Consumables = {{wheat, fields}}, .SpendReason = "bench"}.Execute().Forget();
    town.Host.Step();
    state.ResumeTiming();
  }
}

void Sweep(benchmark::State& state) { SweepFor(state, static_cast<int>(state.range(0)), Givers::None); }
void SweepWithOrders(benchmark::State& state) { SweepFor(state, 100, Givers::PierAndTunnel); }

// A sickle sweep over a few ripe fields as the frame that holds it: each crop its own UpdateConsumables, then the
// frame's own work, where the quests send what they heard. Its slowest frame is what a player would feel.
void SweepFramesFor(benchmark::State& state, bool withQuests) {
  constexpr int fields = 6;
  TownSetup setup;
  if (withQuests) setup.Quests = QuestTable(RunningQuests, 0);
  GeneratedTown town(500, std::move(setup));
  town.Launch();
  town.Host.RunFor(5s);
  const auto wheat = ConsumableUtility::TryGetConsumableConfigByUid("wheat").Result();
  std::vector<double> frames;
  frames.reserve(state.max_iterations);
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    for (int field = 0; field < fields; ++field)
      AddConsumablesCommand{.Consumables = {{wheat, 1}}, .SourceActionName = "crop_finished"}.Execute().Forget();
    town.Host.Step();
    frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    state.PauseTiming();
    SpendConsumablesCommand{.Consumables = {{wheat, fields}}, .SpendReason = "bench"}.Execute().Forget();
    town.Host.Step();
    state.ResumeTiming();
  }
  std::ranges::sort(frames);
  state.counters["p99_us"] = frames.at(frames.size() * 99 / 100);
  state.counters["max_us"] = frames.back();
  if (withQuests) state.counters["started"] = StartedQuestCount();
}

void SweepFrames(benchmark::State& state) { SweepFramesFor(state, false); }
void SweepFramesWithQuests(benchmark::State& state) { SweepFramesFor(state, true); }

// What every listener hears of one tap on open ground, and of the hide of an element that is not theirs.
void Tap(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  town.Host.RunFor(5s);
  const auto ground = New<WorldClickTarget>();
  const auto other = UiElementModel::Empty();
  for (auto _ : state) {
    Message::Input::PointerDown::Publish();
    Message::Input::Click::Publish(ground);
    Message::Ui::Element::Hid::Publish(other, nullptr);
  }
}

// Where the shop offers a new gazebo: in rings round the middle of the view, with room round it.
void ShopSpot(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  const Vector2Int middle =
      Placement::Grid()->GetAxialPosition(Session::Service::Get<ICameraService>()->GetWorldCenter());
  for (auto _ : state)
    benchmark::DoNotOptimize(FindOptimalLocationPositionCommand{middle, {2, 2}, 50, "gazebo"}.Execute().Result());
}

BENCHMARK(Start)->Arg(500)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Frame)->Arg(500)->Arg(5000)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithShore)->Name("Frame/5000/Beach")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartWithQuests)->Name("Start/5000/Quests")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithQuests)->Name("Frame/5000/Quests")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithOrders)->Name("Frame/5000/Orders")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sweep)->Arg(100)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepWithOrders)->Name("Sweep/100/Orders")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepFrames)->Name("Sweep/6")->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepFramesWithQuests)->Name("Sweep/6/Quests")->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartWithOffers)->Name("Start/5000/Offers")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartWithFences)->Name("Start/5000/Fences")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameWithFences)->Name("Frame/5000/Fences")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tap)->Arg(500)->Arg(5000)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShopSpot)->Arg(500)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tidewell
