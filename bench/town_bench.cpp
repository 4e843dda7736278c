#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "allocations.h"
#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "base/object/live_objects.h"
#include "bench/bench_host.h"
#include "content_folder.h"
#include "engine/assets/assets.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/analytics/backend/kwl_analytics_request_builder.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/battle_pass/map/battle_pass_location_loading.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/cheats/debug/debug_ui.h"
#include "game/cheats/service/cheats.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/commerce/offers/i_offer.h"
#include "game/commerce/offers/i_offers_provider.h"
#include "game/commerce/offers/screen/offer_screen_items.h"
#include "game/core/commands/reload_game_command.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_utility.h"
#include "game/core/time/time_utility.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/consumables/traits/temporary_order_traits.h"
#include "game/economy/tools/tool_type.h"
#include "game/events/locations/event_location_data.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/event_locations_provider.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/input/pointer/raycast_utility.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_loading_commands.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/lifecycle/place_loads.h"
#include "game/location/modules/i_location_module.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/place_commands.h"
#include "game/location_items/placement/placement_preview.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/mine/mine_field.h"
#include "game/mine/mine_popup.h"
#include "game/mine/mine_views.h"
#include "game/mine/show_mine_popup_command.h"
#include "game/narrative/pointers/pointer_models.h"
#include "game/narrative/quest_popup/show_quest_popup_command.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/tutorial/tutorial_finger_model.h"
#include "game/network/network_service.h"
#include "game/news/news_item.h"
#include "game/news/news_popup.h"
#include "game/news/news_provider.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/service/model_sources.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/regatta/server/regatta_response.h"
#include "game/regatta/ui/regatta_commands.h"
#include "game/regatta/ui/regatta_popup_models.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/time/i_time_service.h"
#include "game/social/people/i_people_service.h"
#include "game/social/people/visit_friend_commands.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/base_ui_element_model.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/framework/service/ui_elements_module.h"
#include "game/ui/framework/service/ui_service.h"
#include "game/ui/popups/loading/game_loading_ui.h"
#include "game/ui/ui_messages.h"
#include "game/ui/widgets/lists/list_target.h"
#include "game/voyages/expedition_actions.h"
#include "game/voyages/expedition_context.h"
#include "game/voyages/expedition_controller.h"
#include "game/voyages/stone_pier_state.h"
#include "measured.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "server/state/state_store.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"
#include "tools/pack_builder/pack_builder.h"
#include "tools/pack_builder/pack_plan.h"

namespace Tidewell {
namespace {

// An event as a feature's provider makes it, with the fields that every event of our own backend carries.
Ref<IAnalyticsEventContainer> BenchAnalyticsEvent(int index) {
  AnalyticsParameters parameters;
  parameters.Add("subtype", "overlap");
  parameters.Add("storage_type", "siloStorage");
  parameters.Add("storage_level", index % 7);
  parameters.Add("can_upgrade", index % 2 == 0);
  parameters.Add("in_town", true);
  parameters.Add("type", "storage");
  parameters.Add("userId", "an:0123456789abcdef0123456789abcdef");
  parameters.Add("timestamp", "06/01/2026 09:00:00");
  parameters.Add("level", 15);
  parameters.Add("timestamp_unix", int64_t{1'780'304'400} + index);
  parameters.Add("session_id", 123456);
  parameters.Add("xp", 4200 + index);
  parameters.Add("app_version", "1.0.0.1");
  parameters.Add("sandBox", false);
  parameters.Add("cheater", false);
  parameters.Add("cheater_reason", nullptr);
  return New<MainAnalyticsEventContainer>("storage", std::move(parameters));
}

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

// The first lesson, which a grown town has long finished: until then it holds the bakery and the cafeteria back.
constexpr const char* LessonQuests[] = {"sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens"};

// The whole first line of quests, which a grown town has closed too: past it, the town's later quests run.
constexpr const char* FirstLineQuests[] = {"sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill",
                                           "feed_hens", "cook_dish",  "fill_order"};

// Whether the bench's quests, with a long history of closed ones, come in place of the town's own, which would start at
// the bench town's level, or only its running quests come beside them.
enum class TownQuests { Replaced, Kept };

// The quests and achievements of the bench beside the town's own achievements.
void AddBenchQuests(ContentFiles& content, TownQuests townQuests = TownQuests::Replaced) {
  const std::string managerPath = "narrative/quests/Quests/town.json";
  Json manager = Json::Object({{"$type", "QuestManagerConfig"}});
  Json infos = Json::Array();
  if (townQuests == TownQuests::Kept) {
    manager = ParseContentFile(managerPath, content.at(managerPath));
    infos = *manager.Find("_questConfigReferenceInfos");
  } else {
    for (const std::string uid : LessonQuests)
      infos.Add(Json::Object({{"_questUid", uid}, {"_questConfigReference", "Quests/FirstSteps/" + uid}}));
  }
  for (const int count : {RunningQuests, ClosedQuests}) {
    if (count == ClosedQuests && townQuests == TownQuests::Kept) break;
    const std::string prefix = count == RunningQuests ? "bench_" : "bench_closed_";
    for (int index = 0; index < count; ++index) {
      const std::string uid = prefix + std::to_string(index);
      content["narrative/bench/Quests/Bench/" + uid + ".json"] = BenchQuest(uid);
      infos.Add(Json::Object({{"_questUid", uid}, {"_questConfigReference", "Quests/Bench/" + uid}}));
    }
  }
  manager.Set("_questConfigReferenceInfos", std::move(infos));
  content[managerPath] = manager.ToText();

  Json achievements = Json::Array();
  for (int index = 0; index < 10; ++index) {
    content["narrative/bench/Achievements/Bench/" + std::to_string(index) + ".json"] = BenchAchievement(index);
    achievements.Add("Achievements/Bench/" + std::to_string(index));
  }
  std::string& town = content.at("location/town/Process/Town.json");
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

// The features' analytics providers, which only the pack that measures them keeps: the other benchmarks measure the
// game as it was before them.
void RemoveFeatureAnalytics(ContentFiles& content) {
  const std::string path = "core/Process/Launch.json";
  Json launch = ParseContentFile(path, content.at(path));
  bool removed = false;
  const std::function<void(Json&)> visit = [&](Json& node) {
    for (const char* list : {"_processes", "_observedProcesses"}) {
      Json* const processes = node.Find(list);
      if (!processes) continue;
      std::vector<Json>& items = processes->Items();
      removed |= std::erase_if(items, [](const Json& process) {
                   return process.Find("_editorName") && process["_editorName"] == Json("FeatureAnalytics");
                 }) > 0;
      for (Json& process : items) visit(process);
    }
  };
  visit(launch);
  if (!removed) throw Error("The launch list has no feature analytics to take away");
  content[path] = launch.ToText();
}

// The lesson's holds on the factories, which are a tenth of the bench town's items, in place of those on the fields,
// and each kept past the bench town's level; the town's own quests run, the first of them started.
void AddLessonHolds(ContentFiles& content) {
  const std::string field = "economy/fields/LocationItems/field.json";
  std::string& fieldConfig = content.at(field);
  const std::string decorated = R"("_decoratorConfigs": [{ "$type": "FieldHardTutorialDecoratorConfig")";
  if (fieldConfig.find(decorated) == std::string::npos) throw Error("The field has no lesson's hold to take away");
  Json fieldJson = ParseContentFile(field, fieldConfig);
  for (Json& state : fieldJson.Find("_stateConfigs")->Items())
    if (state.Find("_decoratorConfigs")) state.Set("_decoratorConfigs", Json::Array());
  fieldConfig = fieldJson.ToText();
  for (const char* factory : {"bakery", "dairy", "feed_mill"}) {
    const std::string path = std::string("economy/factories/LocationItems/") + factory + ".json";
    Json config = ParseContentFile(path, content.at(path));
    for (Json& state : config.Find("_stateConfigs")->Items())
      state.Set("_decoratorConfigs", Json::Array({Json::Object({{"$type", "HardTutorialDecoratorConfig"},
                                                                {"_unblockingQuestUid", "build_feed_mill"},
                                                                {"_undecoratingQuestUid", "fill_order"},
                                                                {"_undecoratingLevel", 20}})}));
    content[path] = config.ToText();
  }
}

// The events configuration lists the bench's past islands and permanent expeditions beside the starter pack's.
constexpr int ClosedEventRecords = 30;
constexpr int PermanentRecords = 8;

void AddBenchEvents(ContentFiles& content) {
  const std::string path = "core/IGlobalFeaturesConfig.json";
  Json features = ParseContentFile(path, content.at(path));
  Json& events = *features.Find("_eventsConfiguration")->Find("_events");
  for (int index = 0; index < ClosedEventRecords; ++index)
    events.Add(Json::Object({{"$type", "EventConfiguration"},
                             {"_uid", "bench_event_" + std::to_string(index)},
                             {"_locationType", "TemporaryExpedition"}}));
  for (int index = 0; index < PermanentRecords; ++index)
    events.Add(Json::Object({{"$type", "EventConfiguration"},
                             {"_uid", "bench_location_" + std::to_string(index)},
                             {"_locationType", "PermanentExpedition"}}));
  content[path] = features.ToText();
}

enum class BenchPack { Plain, Quests, LessonHolds, Events, Season, FeatureAnalytics };

// The starter pack with no limits in the shop, which would hide all but a few fields, factories and trees of a town,
// and without the order givers and the shore in its first layout.
const std::string& PackWithoutLimits(BenchPack kind = BenchPack::Plain) {
  static const TemporaryFolder folders[6];
  static bool isWritten[6] = {};
  const auto index = static_cast<size_t>(kind);
  const TemporaryFolder& folder = folders[index];
  if (!std::exchange(isWritten[index], true)) {
    ContentFiles content = ReadContentFolder(ContentFolder());
    if (kind == BenchPack::Quests) AddBenchQuests(content);
    if (kind == BenchPack::LessonHolds) AddLessonHolds(content);
    if (kind == BenchPack::Events) AddBenchEvents(content);
    if (kind == BenchPack::Season) {
      AddBenchQuests(content, TownQuests::Kept);
      AddBenchEvents(content);
    }
    RemoveAskedForFromFirstLayout(content);
    if (kind != BenchPack::FeatureAnalytics) RemoveFeatureAnalytics(content);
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
  std::optional<Json> Quests;     // The stored quest table; with it, the pack has the bench quests.
  int FinishedOffers = 0;         // Offer records of past sales, completed and skipped, in the stored layout.
  bool RunningOffers = false;     // The offers server answers its catalogue; otherwise it offers nothing.
  bool LessonHolds = false;       // The pack holds the factories for the lesson, and the stored quests are the town's.
  bool EventRecords = false;      // A running island of the schedule, and many past and permanent location records.
  bool Season = false;            // The town's own quests beside the bench's, past the first line; no popup opened.
  bool DecorationEvent = false;   // The locations server lists the week's beach bar; otherwise it lists nothing.
  bool BattlePass = false;        // The battle pass feed offers its first season; otherwise it offers none.
  bool FeatureAnalytics = false;  // The features' analytics providers run; otherwise the pack leaves them out.
  int VoyageMinutesOut = 0;       // The stone pier's five-box voyage started so long ago; 0 for no pier.
};

// The stone pier, and a voyage of five loaded boxes that left so many minutes before the bench's start.
void AddVoyage(Json& state, int minutesOut) {
  Json& town = *state.Find("locations")->Find("town");
  town.Find("location_items")
      ->Set("930", Json::Object({{"uid", "stone_pier"}, {"state", "idle"}, {"col", 4}, {"row", 14}}));
  const int64_t start = BenchStart().UnixSeconds() - minutesOut * 60;
  town.Set("expedition", Json::Object({{"fullBoxesCounter", 5},
                                       {"duration", 14400},
                                       {"speedUpTimes", 0},
                                       {"coins", 0.05},
                                       {"xp", 0.02},
                                       {"arrivingTime", 0},
                                       {"startTime", start},
                                       {"returningStartTime", 0},
                                       {"unreadMessagesCounter", 0},
                                       {"readMessagesCounter", 0},
                                       {"boxes", Json::Array()},
                                       {"state", "exploring"}}));
}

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
  // The regatta has been announced, so that no popup stands over the town.
  return Json::Object({{"consumables", Json::Object({{"level", 15}, {"silo_capacity", 5000}, {"barn_capacity", 5000}})},
                       {"locations", Json::Object({{"town", town}})},
                       {"persistentData", Json::Object({{"regatta_announced", "true"}})}});
}

// The schedule runs its first island, which has a day and more to go; thirty islands of past weeks are closed, and
// eight permanent expeditions are under way.
void AddEventRecords(Json& state) {
  const Json version = Json("1.0.0.1");
  Json& locations = *state.Find("locations");
  locations.Set("event_1", Json::Object({{"event_id", "1"},
                                         {"event_state", "started"},
                                         {"state", "started"},
                                         {"type", "temporaryExpedition"},
                                         {"handler_type", "individual"},
                                         {"startedTime", StartTime - 3600},
                                         {"endTime", StartTime + 2 * 86400},
                                         {"duration", 259200},
                                         {"clientVersion", version}}));
  for (int index = 0; index < ClosedEventRecords; ++index)
    locations.Set("bench_event_" + std::to_string(index),
                  Json::Object({{"event_id", std::to_string(100 + index)},
                                {"event_state", "closed"},
                                {"state", "closed"},
                                {"type", "temporaryExpedition"},
                                {"handler_type", "individual"},
                                {"startedTime", StartTime - (index + 2) * 7 * 86400},
                                {"endTime", StartTime - (index + 1) * 7 * 86400},
                                {"clientVersion", version}}));
  for (int index = 0; index < PermanentRecords; ++index)
    locations.Set("bench_location_" + std::to_string(index),
                  Json::Object({{"state", "started"}, {"type", "permanentExpedition"}, {"clientVersion", version}}));
  state.Set("events_schedule", Json::Object({{"id", "individual_schedule_auto"},
                                             {"state", "started"},
                                             {"type", "individual_auto"},
                                             {"eventId", "1"},
                                             {"eventUid", "event_1"},
                                             {"eventIndex", 0},
                                             {"eventDuration", 259200}}));
  Json persistent = state.Find("persistentData") ? *state.Find("persistentData") : Json::Object();
  persistent.Set("expeditions_available", "true");
  state.Set("persistentData", persistent);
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
Json QuestTable(int running, int closed, std::span<const char* const> lesson = LessonQuests) {
  Json started = Json::Object();
  const Json subQuest = Json::Object({{"main", Json::Object({{"state", "started"}})}});
  for (int index = 0; index < running; ++index)
    started.Set("bench_" + std::to_string(index), Json::Object({{"sq", subQuest}, {"seen", true}}));
  Json closedUids = Json::Array();
  for (const std::string uid : lesson) closedUids.Add(uid);
  for (int index = 0; index < closed; ++index) closedUids.Add("bench_closed_" + std::to_string(index));
  return Json::Object({{"closed", closedUids}, {"started", started}});
}

struct GeneratedTown {
  explicit GeneratedTown(int64_t count, TownSetup setup = {})
      : Setup(std::move(setup)),
        Game({.ContentFolder = PackWithoutLimits(Setup.Season               ? BenchPack::Season
                                                 : Setup.LessonHolds        ? BenchPack::LessonHolds
                                                 : Setup.Quests.has_value() ? BenchPack::Quests
                                                 : Setup.EventRecords       ? BenchPack::Events
                                                 : Setup.FeatureAnalytics   ? BenchPack::FeatureAnalytics
                                                                            : BenchPack::Plain)}) {
    AdSdk::SetHasUserConsent(true);
    Json state = TownWithItems(count, Setup);
    if (Setup.Quests) {
      state.Set("quests", *Setup.Quests);
    } else if (!Setup.LessonHolds) {
      // Past the lesson, so that the bakery and the cafeteria work as on a grown farm.
      Json lesson = Json::Array();
      for (const std::string uid : LessonQuests) lesson.Add(uid);
      state.Set("quests", Json::Object({{"closed", lesson}}));
    }
    if (Setup.LessonHolds || Setup.Season) state.Set("persistentData", Json::Object({{"welcome_heard", "yes"}}));
    if (Setup.EventRecords) AddEventRecords(state);
    if (Setup.VoyageMinutesOut > 0) AddVoyage(state, Setup.VoyageMinutesOut);
    if (Setup.FinishedOffers > 0) {
      state.Set("offers", FinishedOfferTable(static_cast<int>(Setup.FinishedOffers)));
      state.Set("migrationCompleted", true);
    }
    Game.Server().SetPlayerState(state);
    if (!Setup.RunningOffers) Game.Server().Server().SetOffers(LocalServer::NoOffers());
    if (!Setup.DecorationEvent) Game.Server().Server().SetLocations(LocalServer::NoLocations());
    if (!Setup.BattlePass) Game.Server().Server().SetBattlePasses(LocalServer::NoBattlePasses());
  }

  void Launch() {
    const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
    if (!Host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) throw Error("The town does not start");
  }

  TownSetup Setup;
  TemporaryFolder DataFolder;
  HeadlessHost Host{BenchHost(DataFolder.Path())};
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

// The offers of a grown farm run, one in each layer that the catalogue fills, their icons in the column.
void WaitForOffers(benchmark::State& state, GeneratedTown& town) {
  const auto ready = [] {
    const auto offers = Session::Provider::TryGet<IOffersProvider>();
    return offers && offers->IsReady() && offers->ActiveOffers().size() >= 3;
  };
  if (!town.Host.RunUntil(ready, 600s)) throw Error("The offers do not start");
  town.Host.RunFor(1s);
  const auto active = Session::Provider::Get<IOffersProvider>()->ActiveOffers();
  state.counters["offers"] = static_cast<double>(active.size());
  state.counters["offer_icons"] = static_cast<double>(Scene::FindAll<OfferScreenItem>().size());
}

// The same, with the first offer's popup open.
void OpenOffers(benchmark::State& state, GeneratedTown& town) {
  WaitForOffers(state, town);
  Session::Provider::Get<IOffersProvider>()->ActiveOffers().front()->ShowPopup(OfferShowReason::Icon);
  town.Host.RunFor(2s);
}

// The events provider has gone through the location records, and the running island's icon stands in the column.
void WaitForEvents(benchmark::State& state, GeneratedTown& town) {
  const auto events = Session::Provider::Get<IEventLocationsProvider>();
  if (!town.Host.RunUntil([&] { return As<EventLocationsProvider>(events)->IsInitialized(); }, 120s))
    throw Error("The events provider does not start");
  town.Host.RunFor(1s);
  const bool icon = LookFor("TownScreen/TemporaryIcons/EventLocationIcon").IsVisible;
  state.counters["event_icon"] = icon ? 1 : 0;
}

// The season has begun, and its tasks of the day count: the tasks were opened once, as the tasks popup does.
void StartBattlePassTasks(benchmark::State& state, GeneratedTown& town) {
  const auto started = [] {
    const auto season = BattlePassLocation::ActiveSeason();
    return season && BattlePassUtility::HasStartedSession(*season);
  };
  if (!town.Host.RunUntil(started, 120s)) throw Error("The battle pass season does not start");
  const auto season = BattlePassLocation::ActiveSeason();
  const Task<> tasks = season->InitializeTasks(true);
  if (!town.Host.RunUntil([&] { return tasks.IsDone(); }, 60s)) throw Error("The battle pass tasks do not open");
  state.counters["tasks"] =
      static_cast<double>(season->ActiveStaticTasks().size() + season->CurrentDailyTasks().size());
}

// A whole frame, short of drawing. Besides the mean, the slowest frames: work that falls on the same frame shows
// there and not in the mean.
void FrameOf(benchmark::State& state, GeneratedTown& town, const std::function<void()>& beforeFrames = {}) {
  town.Launch();
  if (beforeFrames) beforeFrames();
  if (town.Setup.EventRecords) WaitForEvents(state, town);
  if (town.Setup.DecorationEvent && !town.Host.RunUntil([] { return IsDecorationEventRunning(); }, 120s))
    throw Error("The beach bar does not start");
  if (town.Setup.BattlePass) StartBattlePassTasks(state, town);
  town.Host.RunFor(5s);
  // With the givers, the pier has its orders of the level, two of them skipped, the tunnel serves, and the boat
  // button shows.
  if (town.Setup.OrderGivers == Givers::PierAndTunnel) {
    SkipTwoBoatOrders();
    town.Host.RunFor(1s);
    state.counters["orders"] = Session::Provider::Get<IOrdersProvider>()->GetOrders(OrderType::Boat).size();
  }
  if (town.Setup.RunningOffers && town.Setup.Season) WaitForOffers(state, town);
  if (town.Setup.RunningOffers && !town.Setup.Season) OpenOffers(state, town);
  std::vector<double> frames;
  frames.reserve(state.max_iterations);
  for (auto _ : Measured(state)) {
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

// From a new session to the first playable frame. Besides the time, the allocations of the start on every thread,
// the local server's too.
void StartOf(benchmark::State& state, GeneratedTown& town) {
  const uint64_t allocationsBefore = Allocations();
  for (auto _ : Measured(state)) town.Launch();
  state.counters["allocs"] =
      static_cast<double>(Allocations() - allocationsBefore) / static_cast<double>(state.iterations());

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
  PackWithoutLimits(BenchPack::Quests);
  GeneratedTown town(5000, {.Quests = QuestTable(StartedQuests, ClosedQuests)});
  StartOf(state, town);
  state.counters["quests"] = static_cast<double>(Session::Service::Get<IQuestsService>()->Quests().size());
}

// The same with the offers running, their icons ticking and a popup open.
void FrameWithOffers(benchmark::State& state) {
  GeneratedTown town(5000, {.RunningOffers = true});
  FrameOf(state, town);
}

// The same with the events provider's update pass running every three seconds over the location records.
void FrameWithEvents(benchmark::State& state) {
  GeneratedTown town(5000, {.EventRecords = true});
  FrameOf(state, town);
}

// A town of fences must start and run about as fast as one without: a new item reaches only the fences next to it.
void FrameWithFences(benchmark::State& state) {
  GeneratedTown town(5000, {.Fences = 500});
  FrameOf(state, town);
}

// The same with a long history of offers, until the offers are in.
void StartWithOffers(benchmark::State& state) {
  PackWithoutLimits();
  GeneratedTown town(5000, {.FinishedOffers = 300});
  for (auto _ : Measured(state)) {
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

// A running season with its tasks live and their timers counting.
void FrameWithBattlePass(benchmark::State& state) {
  GeneratedTown town(5000, {.BattlePass = true});
  FrameOf(state, town);
}

void FrameWithOrders(benchmark::State& state) {
  GeneratedTown town(5000, {.OrderGivers = Givers::PierAndTunnel});
  FrameOf(state, town);
}

// The same with the beach bar running: every events pass, each three seconds, works out the shells of the boat's
// orders again.
void FrameWithDecorationEvent(benchmark::State& state) {
  GeneratedTown town(5000, {.OrderGivers = Givers::PierAndTunnel, .DecorationEvent = true});
  FrameOf(state, town);
  const auto token = ConsumableUtility::TryGetConsumableConfigByUid("decoration_token").Result();
  int withTokens = 0;
  for (const auto& order : Session::Provider::Get<IOrdersProvider>()->GetOrders(OrderType::Boat))
    withTokens +=
        std::ranges::any_of(order->GiveItems(), [&](const auto& item) { return item.ItemConsumableConfig == token; });
  state.counters["orders_with_tokens"] = withTokens;
}

// The player a member of a bot clan since the week before, the yacht club on the shore, and the season's shop and
// race known, so that no lesson stands before the race. The bots keep still, so that only the game's side is measured.
// Yields the clan.
int64_t SeatInRegatta(GeneratedTown& town) {
  LocalServer& server = town.Game.Server().Server();
  server.SetBotsPaused(true);
  Json farm = town.Game.Server().PlayerState();
  const auto clans = server.Clans().LiveClans();
  const auto open = std::ranges::find_if(clans, [&](int64_t id) {
    const auto clan = server.Clans().Find(id);
    return clan && clan->IsBots && clan->Settings.Access == "open" && clan->Settings.MinLevel <= 15 &&
           server.Clans().Members(id).size() < ClanStore::MembersLimit;
  });
  if (open == clans.end()) throw Error("No open bot clan for the player");
  server.Clans().Join(*open, {.Player = farm["_id"].As<std::string>(), .Level = 15});
  server.SetRegattaPace(*open, 0);
  const int64_t now = BenchStart().UnixSeconds();
  farm.Set("neighborhoodID", *open);
  farm.Set("neighborhoodJoinTime", now - 7 * 86'400);
  Json& home = *farm.Find("locations")->Find("town");
  home.Find("location_items")
      ->Set("940", Json::Object({{"uid", "yacht_club"}, {"state", "idle"}, {"col", 0}, {"row", 24}}));
  home.Set("regatta", Json::Object({{"seasonShopSeen", true}, {"seasonRegattaSeen", true}}));
  town.Game.Server().SetPlayerState(farm);
  return *open;
}

// Once the town is up: the regatta runs, with the clan's boat.
void WaitForTheRace(GeneratedTown& town) {
  const auto racing = [] {
    const auto regatta = Session::Provider::TryGet<IRegattaProvider>();
    return regatta && regatta->RegattaState() == RegattaStateType::Active && regatta->GetSelfRegattaBoat();
  };
  if (!town.Host.RunUntil(racing, 120s)) throw Error("The regatta does not run");
}

// The player takes a free task of the boat, of that kind when there is one.
Ref<RegattaTask> TakeRegattaTask(GeneratedTown& town, const std::string& type) {
  const auto regatta = Session::Provider::Get<IRegattaProvider>();
  const auto& tasks = regatta->GetSelfRegattaBoat()->Tasks();
  const auto isFree = [](const Ref<RegattaTask>& task) {
    return task && task->State() == RegattaTaskState::StateInactive;
  };
  const auto ofKind =
      std::ranges::find_if(tasks, [&](const Ref<RegattaTask>& task) { return isFree(task) && task->Type() == type; });
  const auto free = ofKind != tasks.end() ? ofKind : std::ranges::find_if(tasks, isFree);
  if (free == tasks.end()) throw Error("The boat has no free task");
  const Task<> take = regatta->TakeTask((*free)->Uid());
  if (!town.Host.RunUntil([&] { return take.IsSucceeded() && regatta->CurrentTask(); }, 60s))
    throw Error("The task is not taken");
  return regatta->CurrentTask();
}

// What a sickle sweep over a hundred ripe fields tells the listeners: a hundred crops, each its own
// UpdateConsumables, as the harvest adds them. With the givers, the boat button, the papers and the pier popup hear it.
void SweepFor(benchmark::State& state, int fields, Givers givers, bool featureAnalytics = false) {
  GeneratedTown town(500, {.OrderGivers = givers, .FeatureAnalytics = featureAnalytics});
  town.Launch();
  town.Host.RunFor(5s);
  if (givers == Givers::PierAndTunnel) {
    Message::Orders::Boat::ScreenButtonClicked::Publish();
    town.Host.RunFor(1s);
  }
  const auto wheat = ConsumableUtility::TryGetConsumableConfigByUid("wheat").Result();
  for (auto _ : Measured(state)) {
    for (int field = 0; field < fields; ++field)
      AddConsumablesCommand{.Consumables = {{wheat, 1}}, .SourceActionName = "crop_finished"}.Execute().Forget();
    PauseMeasuring(state);
    SpendConsumablesCommand{.Consumables = {{wheat, fields}}, .SpendReason = "bench"}.Execute().Forget();
    town.Host.Step();
    ResumeMeasuring(state);
  }
}

void Sweep(benchmark::State& state) { SweepFor(state, static_cast<int>(state.range(0)), Givers::None); }
// The same with the features' analytics listening: each crop one event in the queue.
void SweepWithProviders(benchmark::State& state) { SweepFor(state, 100, Givers::None, true); }

// A hundred crops come into the barn, each announced as a field's harvest of that contract is; the barn is emptied
// again between runs, unmeasured.
void MeasureHundredHarvests(benchmark::State& state, GeneratedTown& town, const Ref<ItemConsumableConfig>& crop,
                            const Ref<ContractConfig>& contract) {
  const auto harvest =
      New<AttachmentContainer>(std::vector<Ref<BaseAttachment>>{New<ItemConsumableAttachment>(crop, 1)});
  for (auto _ : Measured(state)) {
    for (int field = 0; field < 100; ++field) {
      AddConsumablesCommand{.Consumables = {{crop, 1}}, .SourceActionName = "crop_finished"}.Execute().Forget();
      Message::Contract::Collected::Publish(nullptr, contract, harvest);
    }
    PauseMeasuring(state);
    SpendConsumablesCommand{.Consumables = {{crop, 100}}, .SpendReason = "bench"}.Execute().Forget();
    town.Host.Step();
    ResumeMeasuring(state);
  }
}

// A hundred crops, each also announced as a field's harvest is, with and without a season whose collect task counts
// that crop, beside two other tasks and a record of fourteen days of tasks.
void SweepOfHarvests(benchmark::State& state, bool withSeason) {
  GeneratedTown town(500, {.BattlePass = withSeason});
  town.Launch();
  if (withSeason) StartBattlePassTasks(state, town);
  town.Host.RunFor(5s);
  const auto wheat = ConsumableUtility::TryGetConsumableConfigByUid("wheat").Result();
  MeasureHundredHarvests(state, town, wheat, nullptr);
}

// The same hundred crops and harvests with a crop task of the regatta running: each crop a step of the task, with its
// state write and the update of the sticker and the yacht club.
void SweepOfHarvestsInRegatta(benchmark::State& state) {
  GeneratedTown town(500);
  const int64_t clan = SeatInRegatta(town);
  town.Launch();
  WaitForTheRace(town);
  // The boat's crop task asks for more than the run cuts, so that it counts all through it.
  LocalServer& server = town.Game.Server().Server();
  Json tasks = Json::Array();
  for (const Json& boat : server.RegattaRaceOf(clan)["boats"].Items())
    if (boat.Get<int64_t>("neighborhood") == clan) tasks = boat["tasks"];
  const auto crop = std::ranges::find_if(tasks.Items(), [](const Json& task) {
    return task.Get<std::string>("type") == "produce_crop" && !task.Get<std::string>("consumable").empty();
  });
  if (crop == tasks.Items().end()) throw Error("The clan's boat has no crop task");
  crop->Set("number", 100'000);
  if (!server.SetRegattaTasks(clan, tasks)) throw Error("The clan's race is not on the server");
  const auto regatta = Session::Provider::Get<IRegattaProvider>();
  const Task<> refresh = regatta->GetRegattaStatus();
  if (!town.Host.RunUntil([&] { return refresh.IsSucceeded(); }, 60s)) throw Error("The race does not refresh");
  const Ref<RegattaTask> task = TakeRegattaTask(town, "produce_crop");
  town.Host.RunFor(5s);
  const auto good = ConsumableUtility::TryGetConsumableConfigByUid(task->ConsumableUid()).Result();
  if (!good) throw Error("The crop task's good is unknown: " + task->ConsumableUid());
  // A field's harvest names the crop's contract, whose product the task counts.
  const Task<Ref<ContractConfig>> loading = TryLoadContractConfigCommand<ContractConfig>(good->Uid()).Execute();
  if (!town.Host.RunUntil([&] { return loading.IsSucceeded(); }, 10s) || !loading.Result())
    throw Error("The crop task's good has no contract: " + good->Uid());
  const Ref<ContractConfig> contract = loading.Result();
  const int32_t before = task->Counter();
  MeasureHundredHarvests(state, town, good, contract);
  const auto counting = regatta->CurrentTask();
  state.counters["counted"] = counting ? counting->Counter() - before : -1;
}

void SweepOfHarvestsAlone(benchmark::State& state) { SweepOfHarvests(state, false); }
void SweepOfHarvestsInSeason(benchmark::State& state) { SweepOfHarvests(state, true); }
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
  if (town.Setup.RunningOffers) OpenOffers(state, town);
  std::vector<double> frames;
  frames.reserve(state.max_iterations);
  for (auto _ : Measured(state)) {
    const auto begin = std::chrono::steady_clock::now();
    for (int field = 0; field < fields; ++field)
      AddConsumablesCommand{.Consumables = {{wheat, 1}}, .SourceActionName = "crop_finished"}.Execute().Forget();
    town.Host.Step();
    frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    PauseMeasuring(state);
    SpendConsumablesCommand{.Consumables = {{wheat, fields}}, .SpendReason = "bench"}.Execute().Forget();
    town.Host.Step();
    ResumeMeasuring(state);
  }
  std::ranges::sort(frames);
  state.counters["p99_us"] = frames.at(frames.size() * 99 / 100);
  state.counters["max_us"] = frames.back();
  if (withQuests) state.counters["started"] = StartedQuestCount();
}

void SweepFrames(benchmark::State& state) { SweepFramesFor(state, false); }
void SweepFramesWithQuests(benchmark::State& state) { SweepFramesFor(state, true); }

// The same while our own analytics cannot reach its intake: ten thousand events wait, and every second the whole
// queue is posted again and the file written back. That work belongs on the workers.
void FrameWithAnalytics(benchmark::State& state) {
  GeneratedTown town(5000);
  FrameOf(state, town, [&] {
    town.Game.Server().Fail({.What = ServerFault::Kind::Status500, .Path = "/analytics", .Count = ServerFault::Always});
    for (int index = 0; index < 10'000; ++index) KwlAnalyticsRequestBuilder::AddEvent(BenchAnalyticsEvent(index));
    Session::Service::Get<INetworkService>()->FlushNetworkData();
  });
  // While a batch is being posted it is out of the queue: the count is read once it is back.
  town.Host.RunUntil([] { return KwlAnalyticsRequestBuilder::Count() > 0; }, 10s);
  state.counters["queued"] = static_cast<double>(KwlAnalyticsRequestBuilder::Count());
}

// The same with a tester's memory overlay and the debug button on the screen: the overlay reads the memory figures
// every frame, without a collection.
void FrameWithMemoryOverlay(benchmark::State& state) {
  GeneratedTown town(5000);
  FrameOf(state, town, [&] {
    ShowElementCommand(New<DebugUiElementModel>(), true, AssetReference::FromAddress("Debug/Button"))
        .Execute()
        .Forget();
    for (const Ref<ICheat>& cheat : Assets::Load<CheatConfig>("Cheats/Tools")->GetCheats())
      if (cheat->Name() == "Memory overlay") cheat->Use();
    town.Host.RunFor(1s);
  });
}

// The same town for a member of a bot clan: the chat button on the screen, and the chat polling for what is unread in
// the background. The bots are still, so that only the game's side is measured.
void FrameInAClan(benchmark::State& state) {
  GeneratedTown town(5000);
  LocalServer& server = town.Game.Server().Server();
  server.SetBotsPaused(true);
  Json farm = town.Game.Server().PlayerState();
  const auto clans = server.Clans().LiveClans();
  const auto open = std::ranges::find_if(clans, [&](int64_t id) {
    const auto clan = server.Clans().Find(id);
    return clan && clan->Settings.Access == "open" && server.Clans().Members(id).size() < ClanStore::MembersLimit;
  });
  if (open == clans.end()) throw Error("No open clan for the player");
  server.Clans().Join(*open, {.Player = farm["_id"].As<std::string>(), .Level = 20});
  farm.Set("neighborhoodID", *open);
  town.Game.Server().SetPlayerState(farm);
  FrameOf(state, town);
  state.counters["chat_button"] = LookFor("TownScreen/Chat/Root").IsVisible ? 1 : 0;
}

// The same town racing in a regatta, the sticker counting down on the screen and one crop task taken, its trigger
// listening.
void FrameInRegatta(benchmark::State& state) {
  GeneratedTown town(5000);
  SeatInRegatta(town);
  FrameOf(state, town, [&town] {
    WaitForTheRace(town);
    TakeRegattaTask(town, "produce_crop");
  });
  const auto regatta = Session::Provider::Get<IRegattaProvider>();
  state.counters["task"] = regatta->CurrentTask() ? 1 : 0;
  state.counters["sticker"] = LookFor("TownScreen/Regatta").IsVisible ? 1 : 0;
}

// A task of the boat as the server keeps it, from one of the boat's own: free, or the player's, taken that long ago and
// done, run out or given up.
enum class BoardTask { Free, Done, Failed, GivenUp };

Json BoardTaskOf(const Json& model, BoardTask kind, const std::string& player, int64_t takenAt) {
  Json task = Json::Object();
  for (const char* key : {"number", "tokens", "score", "dif", "type", "consumable", "duration"})
    if (!model[key].IsNull()) task.Set(key, model[key]);
  if (kind == BoardTask::Free) return task;
  task.Set("assignee", player);
  task.Set("assignedTime", takenAt);
  task.Set("endTime", takenAt + 600);
  if (kind == BoardTask::Done) {
    task.Set("done", true);
    task.Set("doneTime", takenAt + 300);
  }
  if (kind == BoardTask::GivenUp) task.Set("canceled", true);
  return task;
}

// The board's lists as they are bound: the new tasks, those in progress and the journal, or none while it loads.
struct BoardLists {
  size_t New = 0;
  size_t Journal = 0;
};

Ref<IUiElementHandler> TabsPopup() {
  return Session::Service::Get<IUiService>()->ElementsModule()->TryGetHandler(
      [](const Ref<IUiElementHandler>& handler) { return Is<RegattaTabsPopupModel>(handler->Model()); });
}

// Looked up below the popup's own element: a search of the whole scene would pass every item of the town.
BoardLists BoundBoardLists() {
  const auto popup = TabsPopup();
  const auto view = popup ? popup->View() : nullptr;
  const auto root = view ? view->GetSceneObject() : nullptr;
  if (!root) return {};
  const auto list = [&root](const char* path) {
    const auto items = root->Find(path);
    const auto target = items ? items->GetComponent<ListTarget>() : nullptr;
    return target ? target->Elements().size() : size_t{0};
  };
  return {.New = list("Body/Content/TaskBoard/Tasks/Board/Viewport/Items/New"),
          .Journal = list("Body/Content/TaskBoard/Tasks/Journal/List/Viewport/Items")};
}

// The task board of a town of so many items, from its status request to its bound lists: sixty free tasks and forty of
// the player's in the journal.
void RegattaBoard(benchmark::State& state) {
  constexpr size_t FreeTasks = 60;
  constexpr size_t JournalTasks = 40;
  GeneratedTown town(state.range(0));
  const int64_t clan = SeatInRegatta(town);
  town.Launch();
  WaitForTheRace(town);
  town.Host.RunFor(5s);
  LocalServer& server = town.Game.Server().Server();
  const Json race = server.RegattaRaceOf(clan);
  Json models = Json::Array();
  for (const Json& boat : race["boats"].Items())
    if (boat.Get<int64_t>("neighborhood") == clan) models = boat["tasks"];
  if (models.Size() == 0) throw Error("The clan's boat has no tasks");
  const std::string player = town.Game.Server().PlayerState()["_id"].As<std::string>();
  const int64_t now = ToServerTime(ITimeService::Now());
  Json tasks = Json::Array();
  for (size_t index = 0; index < FreeTasks + JournalTasks; ++index) {
    const Json& model = models.Items()[index % models.Size()];
    if (index < FreeTasks) {
      tasks.Add(BoardTaskOf(model, BoardTask::Free, player, 0));
      continue;
    }
    const size_t own = index - FreeTasks;
    const BoardTask kind = own % 3 == 0 ? BoardTask::Done : own % 3 == 1 ? BoardTask::Failed : BoardTask::GivenUp;
    tasks.Add(BoardTaskOf(model, kind, player, now - 3600 - static_cast<int64_t>(own) * 900));
  }
  if (!server.SetRegattaTasks(clan, std::move(tasks))) throw Error("The clan's race is not on the server");
  const auto bound = [] {
    const BoardLists lists = BoundBoardLists();
    return lists.New == FreeTasks && lists.Journal == JournalTasks;
  };
  int frames = 0;
  for (auto _ : Measured(state)) {
    ShowRegattaTabsPopupCommand{}.Execute().Forget();
    while (!bound()) {
      if (++frames > 100'000) throw Error("The board does not bind its lists");
      town.Host.Step();
    }
    PauseMeasuring(state);
    const auto popup = TabsPopup();
    Session::Service::Get<IUiService>()->ElementsModule()->HideElement(popup->Model(), true).Forget();
    if (!town.Host.RunUntil([] { return !TabsPopup(); }, 60s)) throw Error("The board does not close");
    town.Host.Step();
    ResumeMeasuring(state);
  }
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  // The frames the board took, and what a frame of the town costs with the board open and at rest: the share of the
  // time that is the town's own.
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  ShowRegattaTabsPopupCommand{}.Execute().Forget();
  if (!town.Host.RunUntil(bound, 60s)) throw Error("The board does not bind its lists");
  town.Host.RunFor(2s);
  const auto begin = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 100; ++frame) town.Host.Step();
  state.counters["rest_frame_us"] =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() / 100;
}

// Forty started news entries, each with its timer running: well inside the virtual clock's years, so that none ends
// during the run.
Json RunningNews() {
  Json started = Json::Object();
  const int64_t from = 1'780'000'000;
  for (int index = 0; index < 40; ++index)
    started.Set("CReward_" + std::to_string(index), Json::Object({{"type", "charger"},
                                                                  {"uid", "CReward_" + std::to_string(index)},
                                                                  {"from", from},
                                                                  {"till", from + 400'000'000 + index * 60},
                                                                  {"rewardPack", Json::Object({{"coin", 1}})}}));
  return Json::Object({{"started", started}});
}

// The same with forty started news entries, each with its timer running, and the news popup open on them.
void FrameWithNews(benchmark::State& state) {
  GeneratedTown town(5000);
  Json farm = town.Game.Server().PlayerState();
  farm.Set("news", RunningNews());
  farm.Set("migrationCompleted", true);  // A first start would clear the news.
  town.Game.Server().SetPlayerState(farm);
  FrameOf(state, town, [&town] {
    town.Host.RunFor(5s);
    ShowNewsPopupCommand().Execute().Forget();
  });
  const auto news = Session::Provider::Get<INewsProvider>()->News();
  state.counters["news"] = static_cast<double>(std::ranges::count_if(news, [](const Ref<INews>& entry) {
    return entry->State() != NewsState::Complete && As<BaseNews>(entry)->HasRunningTimer();
  }));
  state.counters["popup"] = LookFor("NewsPopupModel").IsVisible ? 1 : 0;
}

// The town of a grown farm with the whole season at work: the pier's and the tunnel's orders, two of them skipped,
// fifty quests beside the town's own, three offers with their icons, the market, a running island's icon and the past
// and permanent location records, and the lesson long finished.
TownSetup SeasonSetup() {
  return {.OrderGivers = Givers::PierAndTunnel,
          .Quests = QuestTable(RunningQuests, 0, FirstLineQuests),
          .RunningOffers = true,
          .EventRecords = true,
          .Season = true};
}

template <int Items>
void FrameOfSeason(benchmark::State& state) {
  GeneratedTown town(Items, SeasonSetup());
  FrameOf(state, town);
  state.counters["started"] = StartedQuestCount();
  state.counters["market_slots"] = static_cast<double>(Session::Provider::Get<INewMarketProvider>()->Slots().size());
}

void StartOfSeason(benchmark::State& state) {
  PackWithoutLimits(BenchPack::Season);
  GeneratedTown town(5000, SeasonSetup());
  StartOf(state, town);
}

// The town with everything at once: the whole season of `SeasonSetup`, a battle pass season with its tasks, and, from
// `SeatWholeTown` and `OpenWholeTown`, a bot clan's member whose chat is polled, racing in its regatta with a crop
// task taken, forty news entries counting down, the old mine open beside the tunnel, and the people bar open on the
// friends tab with the neighbour in it.
TownSetup WholeSetup() {
  TownSetup setup = SeasonSetup();
  setup.BattlePass = true;
  return setup;
}

// What the stored farm and the server hold before the start.
void SeatWholeTown(GeneratedTown& town) {
  SeatInRegatta(town);
  Json farm = town.Game.Server().PlayerState();
  farm.Set("news", RunningNews());
  farm.Set("migrationCompleted", true);  // A first start would clear the news.
  farm.Find("locations")
      ->Find("town")
      ->Find("location_items")
      ->Set("970", Json::Object({{"uid", "mine"}, {"state", "open"}, {"col", 36}, {"row", 20}}));
  town.Game.Server().SetPlayerState(farm);
}

// The videos and the popups that open on their own (the battle pass's and the race's seasons, an offer) are closed
// as a player closes them.
void ClosePopups(GeneratedTown& town) {
  Player::CloseAds();
  town.Host.RunFor(5s);
  for (int closed = 0; LookFor("UiContainer/PopupLayer/Veil").IsVisible; ++closed) {
    if (closed == 10) throw Error("The popups over the town do not close");
    Player::Back();
    town.Host.RunFor(2s);
  }
}

// Once the town is up: the race is on with a task taken, and the people bar shows the neighbour.
void OpenWholeTown(GeneratedTown& town) {
  WaitForTheRace(town);
  TakeRegattaTask(town, "produce_crop");
  ClosePopups(town);
  Player::Tap("TownScreen/People/Toggle");
  Player::Expect("People/Bar/Content/FriendsTab/List/Viewport/Items/UserSlot");
}

void CountWholeTown(benchmark::State& state) {
  state.counters["started"] = StartedQuestCount();
  state.counters["task"] = Session::Provider::Get<IRegattaProvider>()->CurrentTask() ? 1 : 0;
  state.counters["friend"] = LookFor("People/Bar/Content/FriendsTab/List/Viewport/Items/UserSlot").IsVisible ? 1 : 0;
  state.counters["chat_button"] = LookFor("TownScreen/Chat/Root").IsVisible ? 1 : 0;
  const auto news = Session::Provider::Get<INewsProvider>()->News();
  state.counters["news"] = static_cast<double>(std::ranges::count_if(news, [](const Ref<INews>& entry) {
    return entry->State() != NewsState::Complete && As<BaseNews>(entry)->HasRunningTimer();
  }));
  const auto mine = LocationItemsUtility::Provider()->TryGetLocationItems("mine");
  const auto mineState = mine.empty() ? nullptr : mine.front()->ActiveState();
  state.counters["mine_open"] = mineState && mineState->StateId() == "open" ? 1 : 0;
  state.counters["popup"] = LookFor("UiContainer/PopupLayer/Veil").IsVisible ? 1 : 0;
}

template <int Items>
void FrameOfWhole(benchmark::State& state) {
  GeneratedTown town(Items, WholeSetup());
  SeatWholeTown(town);
  FrameOf(state, town, [&town] { OpenWholeTown(town); });
  CountWholeTown(state);
}

void StartOfWhole(benchmark::State& state) {
  PackWithoutLimits(BenchPack::Season);
  GeneratedTown town(5000, WholeSetup());
  SeatWholeTown(town);
  StartOf(state, town);
}

// What every listener hears of one tap on open ground, and of the hide of an element that is not theirs.
void Tap(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  town.Host.RunFor(5s);
  const auto ground = New<WorldClickTarget>();
  const auto other = UiElementModel::Empty();
  for (auto _ : Measured(state)) {
    Message::Input::PointerDown::Publish();
    Message::Input::Click::Publish(ground);
    Message::Ui::Element::Hid::Publish(other, nullptr);
  }
}

// What lies under a finger in the middle of the view, as the player sees it: the outlines there, and the art of every
// object that shows there.
void Pick(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  town.Host.RunFor(5s);
  const auto camera = Session::Service::Get<ICameraService>()->Container()->GetCameraController()->GetCamera();
  const Vector3 middle = camera->ViewportToWorldPoint({0.5f, 0.5f, 10});
  for (auto _ : Measured(state)) benchmark::DoNotOptimize(RaycastUtility::GetIntersections(middle));
}

// The camera moves a little every frame, to and fro, as a finger that pans the map.
void Pan(int frame) {
  const auto controller = Session::Service::Get<ICameraService>()->Container()->GetCameraController();
  const Vector3 position = controller->GetCamera()->Owner()->Position();
  const float step = (frame / 60) % 2 == 0 ? 0.05f : -0.05f;
  controller->SetPosition({position.X + step, position.Y + step * 0.5f, position.Z});
}

// Frames of the town while the camera pans; with pointers, three arrows over items and a finger on an open sickle
// bubble follow it.
void PanningFrames(benchmark::State& state, bool withPointers) {
  GeneratedTown town(5000);
  town.Launch();
  town.Host.RunFor(5s);
  if (withPointers) {
    const auto items = LocationItemsUtility::Provider()->GetLocationItems();
    int pointers = 0;
    for (const auto& item : items) {
      if (pointers == 3) break;
      if (item->Uid() != "palm" && item->Uid() != "bench" && item->Uid() != "lantern") continue;
      Message::LocationItem::ShowPointer::Publish(item, "bench_pointer_" + std::to_string(pointers++), 0.0f, "");
    }
    Message::Ui::FingerTutorial::Show::Publish(ToolType::Sickle, nullptr);
    // The ripe field nearest the middle of the view opens its sickle's bubble.
    const Vector2Int middle = Session::Service::Get<ICameraService>()->GetCenterTile();
    Ref<ILocationItem> nearest;
    int nearestDistance = INT32_MAX;
    for (const auto& item : items) {
      const auto& contracts = item->Model()->Contracts();
      if (item->Uid() != "field" || contracts.empty() || !contracts.front()->Complete) continue;
      const Vector2Int cell = item->Model()->AxialPosition();
      const int distance = std::abs(cell.X - middle.X) + std::abs(cell.Y - middle.Y);
      if (distance >= nearestDistance) continue;
      nearest = item;
      nearestDistance = distance;
    }
    if (nearest) PerformClickCommand{.View = nearest->ActiveState()->View()}.Execute().Forget();
    town.Host.RunFor(2s);
  }
  // What stands on the screen: the arrows, and the finger on the bubble.
  int arrows = 0;
  int fingers = 0;
  Session::Service::Get<IUiService>()->ElementsModule()->HasHandler([&](const Ref<IUiElementHandler>& handler) {
    if (Is<TutorialFingerModel>(handler->Model()))
      ++fingers;
    else if (Is<PointerModel>(handler->Model()))
      ++arrows;
    return false;
  });
  state.counters["arrows"] = arrows;
  state.counters["fingers"] = fingers;
  std::vector<double> frames;
  frames.reserve(state.max_iterations);
  int frame = 0;
  for (auto _ : Measured(state)) {
    const auto begin = std::chrono::steady_clock::now();
    Pan(frame++);
    town.Host.Step();
    frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
  }
  std::ranges::sort(frames);
  state.counters["p99_us"] = frames.at(frames.size() * 99 / 100);
  state.counters["max_us"] = frames.back();
}

// The town with the mine open over it while a big dynamite is dragged across the rock, a cell a frame: each frame
// moves the tool's highlights, which come from their pool.
void FrameWithMine(benchmark::State& state) {
  GeneratedTown town(5000);
  town.Launch();
  town.Host.RunFor(5s);
  ShowMinePopupCommand().Execute().Forget();
  Ref<MineField> field;
  if (!town.Host.RunUntil(
          [&] {
            Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(
                [&](const Ref<IUiElementHandler>& handler) {
                  if (Is<MinePopupModel>(handler->Model()) && handler->View())
                    field = handler->View()->GetSceneObject()->GetComponentInChildren<MineField>();
                  return false;
                });
            return field && field->MineGrid();
          },
          60s))
    throw Error("The mine does not open");
  town.Host.RunFor(2s);
  std::vector<double> frames;
  frames.reserve(state.max_iterations);
  int frame = 0;
  for (auto _ : Measured(state)) {
    const auto begin = std::chrono::steady_clock::now();
    const int cell = frame++ % (MineGrid::ColumnCount * MineGrid::RowCount);
    const auto tile = field->MineGrid()->GetMineTile(cell % MineGrid::ColumnCount, cell / MineGrid::ColumnCount);
    if (const auto view = tile ? As<MineTileView>(tile->View) : nullptr)
      field->ShowHighlight(view, MineToolType::BigDynamite);
    town.Host.Step();
    frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
  }
  std::ranges::sort(frames);
  state.counters["p99_us"] = frames.at(frames.size() * 99 / 100);
  state.counters["max_us"] = frames.back();
}

void FramePanning(benchmark::State& state) { PanningFrames(state, false); }
void FramePointers(benchmark::State& state) { PanningFrames(state, true); }

// One update of a running quest, and the frame in which every hold of the lesson, the quest button and the open
// details card have heard it, in a town where a tenth of the items are held for the lesson.
void QuestUpdate(benchmark::State& state) {
  GeneratedTown town(state.range(0), {.LessonHolds = true});
  town.Launch();
  town.Host.RunFor(5s);
  ShowQuestPopupCommand{.QuestUid = "sow_wheat"}.Execute().Forget();
  town.Host.RunFor(2s);
  const auto quest = QuestServiceExtensions::TryGetQuest(*Session::Service::Get<IQuestsService>(), "sow_wheat");
  if (!quest) throw Error("The first quest does not run");
  double published = 0;
  for (auto _ : Measured(state)) {
    const auto begin = std::chrono::steady_clock::now();
    Message::Quest::Updated::Publish(quest, true, false);
    published += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
    town.Host.Step();
  }
  // The message itself, apart from the frame in which the holds choose again.
  state.counters["publish_us"] = published / static_cast<double>(state.iterations());
}

// Where the shop offers a new gazebo: in rings round the middle of the view, with room round it.
void ShopSpot(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  const Vector2Int middle =
      Placement::Grid()->GetAxialPosition(Session::Service::Get<ICameraService>()->GetWorldCenter());
  for (auto _ : Measured(state))
    benchmark::DoNotOptimize(FindOptimalLocationPositionCommand{middle, {2, 2}, 50, "gazebo"}.Execute().Result());
}

// Travel as the location button and an island's home button do: through the events provider, under the loading
// screen, until the location is the one on screen and takes taps (its load is over and the loading screen has gone).
[[nodiscard]] bool Travel(GeneratedTown& town, const std::string& uid) {
  const Task<> loaded = WaitForMessage<Message::Location::Event::LoadComplete>(
      [uid](const Message::Location::Event::LoadComplete& message) { return message.LocationUid == uid; });
  LoadLocationCommand(uid).Execute().Forget();
  const auto loadedHere = [&] {
    return loaded.IsSucceeded() && LocationUtility::Service()->GetCurrentLocationUid() == uid &&
           !Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(GameLoadingUIModel));
  };
  // The screen's picture goes a frame after its model; looking for it costs too much to do in every frame.
  const auto takesTaps = [] { return !LookFor("LoadingScreen").IsVisible; };
  return town.Host.RunUntil(loadedHere, 600s) && town.Host.RunUntil(takesTaps, 10s);
}

// The schedule's first island, once the events provider runs it.
[[nodiscard]] bool AwaitTheIsland(GeneratedTown& town) {
  const auto started = [] {
    const auto events = Session::Provider::TryGet<IEventLocationsProvider>();
    if (!events) return false;
    const auto island = EventLocationsExtensions::GetLocation<IEventLocationModule>(*events, "event_1");
    return island && EventLocationsExtensions::IsStarted(island);
  };
  return town.Host.RunUntil(started, 600s);
}

double LiveObjectCount() {
  int64_t total = 0;
  for (const auto& [type, count] : LiveObjects()) total += count;
  return static_cast<double>(total);
}

// After the first round trip, the later ones (twenty in all, unless said otherwise) must leave the live objects and
// the heap where they were.
void CountGrowth(benchmark::State& state, GeneratedTown& town, const std::function<bool()>& roundTrip, int times = 20) {
  // Under callgrind its figures are left out, and its round trips would take the better part of an hour.
  if (CountsInstructions()) return;
  const auto settle = [&] {
    town.Host.RunFor(3s);
    malloc_trim(0);
  };
  settle();
  const double objects = LiveObjectCount();
  const double heap = static_cast<double>(mallinfo2().uordblks);
  for (int trip = 1; trip < times; ++trip) {
    if (!roundTrip()) return state.SkipWithError("A later round trip does not end");
    settle();
  }
  state.counters["live_objects"] = objects;
  state.counters["live_growth_pct"] = (LiveObjectCount() - objects) * 100 / objects;
  state.counters["heap_MB"] = heap / 1'048'576;
  state.counters["heap_growth_pct"] = (static_cast<double>(mallinfo2().uordblks) - heap) * 100 / heap;
}

// Home again: from the schedule's island, a temporary expedition's map, loaded and played, through the town's own
// list, to the town.
void Return(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  if (!AwaitTheIsland(town)) return state.SkipWithError("The schedule's first island does not start");
  Player::CloseAds();
  for (auto _ : Measured(state)) {
    PauseMeasuring(state);
    const bool onTheIsland = Travel(town, "event_1");
    town.Host.RunFor(3s);
    ResumeMeasuring(state);
    if (!onTheIsland) return state.SkipWithError("The island does not load");
    if (!Travel(town, "town")) return state.SkipWithError("The town does not come back");
  }
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  CountGrowth(state, town, [&] { return Travel(town, "event_1") && Travel(town, "town"); });
}

// From the Visit button's command to a friend's farm of as many stored items as the player's own, once it takes taps.
// The way home is not timed; twenty visits and ways home report how far the live objects and the heap grew.
void Visit(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  Json farm = TownWithItems(state.range(0), {});
  farm.Set("_id", "an:friend");
  town.Game.Server().Server().States().Save("state", "an:friend", {.Document = std::move(farm)});
  town.Launch();
  town.Host.RunFor(5s);
  Player::CloseAds();
  const auto visit = [&] {
    const Task<> visited = VisitFriendCommand("an:friend").Execute();
    const auto standing = [&] {
      return visited.IsSucceeded() && Session::Provider::TryGet<IPlayerProfileProvider>() &&
             !Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(GameLoadingUIModel));
    };
    const auto takesTaps = [] { return !LookFor("LoadingScreen").IsVisible; };
    return town.Host.RunUntil(standing, 600s) && town.Host.RunUntil(takesTaps, 10s);
  };
  for (auto _ : Measured(state)) {
    if (!visit()) return state.SkipWithError("The friend's farm does not open");
    PauseMeasuring(state);
    const bool home = Travel(town, "town");
    town.Host.RunFor(3s);
    ResumeMeasuring(state);
    if (!home) return state.SkipWithError("The town does not come back");
  }
  CountGrowth(state, town, [&] { return visit() && Travel(town, "town"); });
}

// One batch of players' records that the game has not met, against the local server.
void GetPlayers(benchmark::State& state) {
  const int64_t count = state.range(0);
  GeneratedTown town(10);
  constexpr int Rounds = 10;
  for (int round = 0; round < Rounds; ++round)
    for (int64_t index = 0; index < count; ++index) {
      const std::string id = "an:p" + std::to_string(round) + "_" + std::to_string(index);
      Json document = Json::Object({{"_id", id},
                                    {"firstName", "Friend " + std::to_string(index)},
                                    {"consumables", Json::Object({{"level", 3 + index % 20}, {"coin", 400}})}});
      town.Game.Server().Server().States().Save("state", id, {.Document = std::move(document)});
    }
  town.Launch();
  town.Host.RunFor(3s);
  int round = 0;
  for (auto _ : Measured(state)) {
    std::vector<std::string> ids;
    ids.reserve(count);
    for (int64_t index = 0; index < count; ++index)
      ids.push_back("an:p" + std::to_string(round) + "_" + std::to_string(index));
    ++round;
    const auto players = Session::Service::Get<IPeopleService>()->GetPlayers(std::move(ids));
    if (!town.Host.RunUntil([&] { return players.IsDone(); }, 600s) || !players.IsSucceeded() ||
        static_cast<int64_t>(players.Result().size()) != count)
      return state.SkipWithError("The records do not come");
  }
}

// Out to Misty Cove and home: both loads, from a town that takes taps to a town that takes taps again.
void Trip(benchmark::State& state) {
  GeneratedTown town(state.range(0));
  town.Launch();
  town.Host.RunFor(5s);
  // The video that a grown farm's player is shown on their own goes first, as a player would close it.
  Player::CloseAds();
  const auto roundTrip = [&] { return Travel(town, "location_1") && Travel(town, "town"); };
  for (auto _ : Measured(state))
    if (!roundTrip()) return state.SkipWithError("The trip to Misty Cove and home does not end");
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  CountGrowth(state, town, roundTrip);
}

// Out to the battle pass's map and home: from a town that takes taps to the map under its screen, and back to a town
// that takes taps again.
void BattlePassTrip(benchmark::State& state) {
  GeneratedTown town(state.range(0), {.BattlePass = true});
  town.Launch();
  StartBattlePassTasks(state, town);
  town.Host.RunFor(5s);
  Player::CloseAds();
  const auto module = BattlePassLocation::ActiveModule();
  if (!module || !module->Data()) return state.SkipWithError("No battle pass season runs");
  const std::string id = module->Data()->Id;
  const auto loadingShows = [] {
    return Session::Service::Get<IUiService>()->ElementsModule()->HasHandler(typeid(GameLoadingUIModel));
  };
  const auto takesTaps = [] { return !LookFor("LoadingScreen").IsVisible; };
  const auto toTheMap = [&] {
    LoadBattlePassLocationCommand(id).Execute().Forget();
    const auto onTheMap = [&] { return BattlePassLocation::IsMapLoaded() && !PlaceLoads::Runs() && !loadingShows(); };
    return town.Host.RunUntil(onTheMap, 600s) && town.Host.RunUntil(takesTaps, 10s);
  };
  const auto home = [&] {
    const Task<> closed = CloseBattlePassLocationCommand{}.Execute();
    const auto inTheTown = [&] {
      return closed.IsSucceeded() && LocationUtility::Service()->GetCurrentLocationUid() == "town" && !loadingShows();
    };
    return town.Host.RunUntil(inTheTown, 600s) && town.Host.RunUntil(takesTaps, 10s);
  };
  const auto roundTrip = [&] { return toTheMap() && home(); };
  for (auto _ : Measured(state))
    if (!roundTrip()) return state.SkipWithError("The trip to the battle pass map and home does not end");
  CountGrowth(state, town, roundTrip);
}

// A grown town with the whole season at work, built anew in the same process as a reload from inside the game does
// (after an error, or the player's restart), until its town takes taps again; fifty of them.
void Reload(benchmark::State& state) {
  GeneratedTown town(state.range(0), SeasonSetup());
  town.Launch();
  town.Host.RunFor(5s);
  Player::CloseAds();
  const auto reload = [&] {
    const Task<> reloaded = ReloadGameCommand().Execute();
    const auto takesTaps = [] { return !LookFor("LoadingScreen").IsVisible; };
    if (!town.Host.RunUntil([&] { return reloaded.IsSucceeded(); }, 600s) || !town.Host.RunUntil(takesTaps, 10s))
      return false;
    town.Host.RunFor(2s);
    Player::CloseAds();
    return true;
  };
  for (auto _ : Measured(state))
    if (!reload()) return state.SkipWithError("The reload does not end");
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  CountGrowth(state, town, reload, 50);
}

// The town with a voyage out for five hours, an hour past its turn: the start plays its whole log again.
void StartWithVoyage(benchmark::State& state) {
  PackWithoutLimits();
  GeneratedTown town(5000, {.VoyageMinutesOut = 300});
  StartOf(state, town);
  const auto pier =
      As<StonePierState>(LocationItemsUtility::Provider()->TryGetLocationItems("stone_pier").at(0)->ActiveState());
  state.counters["log_lines"] = pier ? static_cast<double>(pier->ExpeditionController()->Messages().size()) : -1;
}

// The town with the voyage's popup open on its log, which holds so many lines.
void FrameWithVoyageLog(benchmark::State& state) {
  const auto lines = static_cast<int>(state.range(0));
  GeneratedTown town(5000, {.VoyageMinutesOut = 30});
  FrameOf(state, town, [&] {
    town.Host.RunFor(2s);
    const auto pier =
        As<StonePierState>(LocationItemsUtility::Provider()->TryGetLocationItems("stone_pier").at(0)->ActiveState());
    if (!pier || !pier->ExpeditionController()) throw Error("The stone pier is not at work");
    const auto voyage = pier->ExpeditionController()->CurrentExpeditionContext();
    voyage->Messages.clear();
    for (int line = 0; line < lines; ++line)
      voyage->AddMessage(New<ExpeditionTextMessage>(line % 2 ? "expedition.log.sailing_1" : "expedition.log.earned",
                                                    ExpeditionAmounts{{"coins", line}, {"xp", line}},
                                                    Seconds(line * 60), ExpeditionTextMessage::SAILING));
    Message::Expedition::ExpeditionIconClicked::Publish();
    town.Host.RunFor(2s);
    if (!LookFor("StonePierPopupModel/Exploring/Log").IsVisible) throw Error("The voyage's log is not open");
  });
  state.counters["lines"] = lines;
}

// A start is a single sample per repetition, and on a shared machine some of them take up to twice as long: the starts
// that the limits compare are judged by the median of nine.
void RunAsStart(benchmark::internal::Benchmark* start) {
  start->Iterations(1)->Repetitions(Repeats(9))->Unit(benchmark::kMillisecond);
}

BENCHMARK(Start)->Arg(500)->Arg(5000)->Apply(RunAsStart);
// Each of these also goes on for a score of round trips or reloads to count the growth: three runs are enough.
BENCHMARK(Return)->Arg(5000)->Iterations(1)->Repetitions(Repeats(3))->Unit(benchmark::kMillisecond);
BENCHMARK(Trip)->Arg(5000)->Iterations(1)->Repetitions(Repeats(3))->Unit(benchmark::kMillisecond);
BENCHMARK(BattlePassTrip)->Arg(5000)->Iterations(1)->Repetitions(Repeats(3))->Unit(benchmark::kMillisecond);
BENCHMARK(Visit)->Arg(5000)->Iterations(1)->Repetitions(Repeats(3))->Unit(benchmark::kMillisecond);
BENCHMARK(GetPlayers)->Arg(100)->Arg(1000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(Reload)->Arg(5000)->Iterations(1)->Repetitions(Repeats(3))->Unit(benchmark::kMillisecond);
BENCHMARK(Frame)->Arg(500)->Arg(5000)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithShore)->Name("Frame/5000/Beach")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartWithQuests)->Name("Start/5000/Quests")->Apply(RunAsStart);
BENCHMARK(StartWithVoyage)->Name("Start/5000/Voyage")->Apply(RunAsStart);
BENCHMARK(FrameWithVoyageLog)
    ->Name("Frame/5000/VoyageLog")
    ->Arg(200)
    ->Arg(20)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithQuests)->Name("Frame/5000/Quests")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithAnalytics)->Name("Frame/5000/Analytics")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithMemoryOverlay)->Name("Frame/5000/MemoryOverlay")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameInAClan)->Name("Frame/5000/Clans")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RegattaBoard)->Name("Regatta/Board")->Arg(500)->Arg(5000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameInRegatta)->Name("Frame/5000/Regatta")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithBattlePass)->Name("Frame/5000/BattlePass")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithNews)->Name("Frame/5000/News")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithOrders)->Name("Frame/5000/Orders")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithDecorationEvent)
    ->Name("Frame/5000/DecorationEvent")
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithOffers)->Name("Frame/5000/Offers")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithEvents)->Name("Frame/5000/Events")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfSeason<500>)->Name("Frame/500/Season")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfSeason<5000>)->Name("Frame/5000/Season")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartOfSeason)->Name("Start/5000/Season")->Apply(RunAsStart);
BENCHMARK(FrameOfWhole<500>)->Name("Frame/500/Whole")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfWhole<5000>)->Name("Frame/5000/Whole")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartOfWhole)->Name("Start/5000/Whole")->Apply(RunAsStart);
BENCHMARK(Sweep)->Arg(100)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepOfHarvestsAlone)->Name("Sweep/100/Harvest")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepOfHarvestsInSeason)->Name("Sweep/100/BattlePass")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepOfHarvestsInRegatta)->Name("Sweep/100/Regatta")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepWithOrders)->Name("Sweep/100/Orders")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepWithProviders)->Name("Sweep/100/Providers")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepFrames)->Name("Sweep/6")->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepFramesWithQuests)->Name("Sweep/6/Quests")->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartWithOffers)->Name("Start/5000/Offers")->Apply(RunAsStart);
BENCHMARK(StartWithFences)->Name("Start/5000/Fences")->Apply(RunAsStart);
BENCHMARK(FrameWithFences)->Name("Frame/5000/Fences")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tap)->Arg(500)->Arg(5000)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Pick)->Arg(500)->Arg(5000)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FramePanning)->Name("Frame/5000/Panning")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithMine)->Name("Frame/5000/Mine")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FramePointers)->Name("Frame/5000/Pointers")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(QuestUpdate)->Arg(500)->Arg(5000)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShopSpot)->Arg(500)->Arg(5000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tidewell
