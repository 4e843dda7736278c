/*
 * Builds a saved farm of a chosen size and starts the game on it through a local server.
 * TownWithItems lays out the items from their index alone, with nothing random, so the same count
 * and setup give the same layout. The constructor then adds the quests, event records, voyage and
 * offers that the setup asks for, hands the finished state to the server and empties the server's
 * feature lists that are not wanted. Callers may still read the state back and replace it before
 * Launch, which steps the host until the game reports that it is up.
 */
#include "bench/town/generated_town.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>
#include <utility>

#include "app/local_server_transport.h"
#include "bench/bench_host.h"
#include "bench/town/bench_pack.h"
#include "engine/mobile/ad_sdk.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_utility.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

// The host's clock starts here, so these are the ends of work that is done, or still under way for the whole run.
constexpr int64_t StartTime = 1780304400;
constexpr int64_t Done = StartTime - 60;
constexpr int64_t Later = StartTime + 3600;

// One contract as four positional values, so their order matters. Callers store it directly under
// "contracts", without an outer array around it.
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
  // The kind settles what the item is, and the round shifts which crop, product or decoration it
  // gets, so neighbouring rounds differ. Index 0 is a field of wheat (kind 0, round 0), and index
  // 20 is again a ripe field but of corn (kind 0, round 1).
  const int64_t kind = index % 20;
  const int64_t round = index / 20;
  if (kind < 8) {
    Json field = Json::Object({{"uid", "field"}, {"state", "producing1"}, {"maxContracts", 1}});
    // Kinds 0 and 4 are ripe, which makes two fields in eight; the other six stay under way.
    field.Set("contracts", Contract(crops[(kind + round) % crops.size()], kind % 4 == 0 ? Done : Later));
    return field;
  }
  if (kind < 10) {
    const auto& [uid, product] = factories[(kind + round) % factories.size()];
    Json factory = Json::Object({{"uid", uid}, {"state", "producing"}, {"maxContracts", 2}});
    // Of the two factories in each round, kind 8 has finished its product and kind 9 is still
    // working.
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
    // The egg's contract stands both on the hen and on the coop that holds her, with the same end.
    Json coop = Json::Object({{"uid", "chicken_coop"}, {"state", "idle"}, {"maxContracts", 1}});
    coop.Set("contracts", Contract("egg", Later));
    coop.Set("subItems", Json::Array({hen}));
    return coop;
  }
  // Kinds 14 to 19 are six in a row and there are six decorations, so each round has every one of
  // them once.
  return Json::Object({{"uid", decorations[(kind + round) % decorations.size()]}, {"state", "idle"}});
}

// The stone pier, and a voyage of five loaded boxes that left so many minutes before the bench's start.
void AddVoyage(Json& state, int minutesOut) {
  // Edits the state in place and does not check what Find returns, so the state must already have
  // the town with its location items, as TownWithItems makes it.
  Json& town = *state.Find("locations")->Find("town");
  town.Find("location_items")
      ->Set("930", Json::Object({{"uid", "stone_pier"}, {"state", "idle"}, {"col", 4}, {"row", 14}}));
  // Minutes become seconds here: 30 minutes out gives a start 1800 seconds before the bench's.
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

// The paddlers, the beach customers, the balloon and the funicular, where a new town has them.
void AddShore(Json& items) {
  const std::vector<std::tuple<int, std::string, int, int>> shore{
      {702, "paddler", 15, 10},   {703, "paddler_2", 19, 11},    {704, "beach_guy", 5, 16},
      {705, "beach_girl", 8, 14}, {700, "balloon_gift", 11, 26}, {701, "funicular", 14, 17}};
  for (const auto& [id, uid, col, row] : shore)
    items.Set(std::to_string(id), Json::Object({{"uid", uid}, {"col", col}, {"row", row}, {"state", "idle"}}));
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
  // The closed events are a week long and follow one another backwards without a gap: index 0 ran
  // from 14 to 7 days before the start, index 1 from 21 to 14. Their event ids begin at 100, clear
  // of the running event's "1".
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
  // The schedule points at the running record by both its id and its key in the locations, so "1"
  // and "event_1" must agree with the record set above.
  state.Set("events_schedule", Json::Object({{"id", "individual_schedule_auto"},
                                             {"state", "started"},
                                             {"type", "individual_auto"},
                                             {"eventId", "1"},
                                             {"eventUid", "event_1"},
                                             {"eventIndex", 0},
                                             {"eventDuration", 259200}}));
  // Adds its key to whatever persistentData already holds. The constructor therefore has to write
  // its own persistentData first, since that write puts in a whole new object and would drop this
  // key.
  Json persistent = state.Find("persistentData") ? *state.Find("persistentData") : Json::Object();
  persistent.Set("expeditions_available", "true");
  state.Set("persistentData", persistent);
}

// Records as the offers of many past weeks leave them; the state has been migrated, so that they stay.
Json FinishedOfferTable(int count) {
  Json completed = Json::Object();
  Json skipped = Json::Object();
  // Each offer lasts a day and is completed within it, 50,000 seconds after its start. Even
  // indexes go to the completed table and odd ones to the skipped: a count of 5 gives three
  // completed and two skipped.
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

}  // namespace

// The count covers the mixed items and the fences among them; the order givers and the shore come
// on top of it.
Json TownWithItems(int64_t count, const TownSetup& setup) {
  Json items = Json::Object();
  int64_t fences = setup.Fences;
  if (setup.OrderGivers == Givers::PierAndTunnel) {
    items.Set("900", Json::Object({{"uid", "wooden_pier"}, {"state", "idle"}, {"col", 4}, {"row", 8}}));
    items.Set("910", Json::Object({{"uid", "tunnel"}, {"state", "idle"}, {"col", 2}, {"row", 3}}));
  }
  for (int64_t index = 0; index < count; ++index) {
    // Items fill a square that grows from one corner, four cells apart, each ring adding an L of 2
    // * ring + 1 places. Index 7 has ring 2 and along 3, so it stands at column 8 + 4 * 2 = 16 and
    // row 8 + 4 * 1 = 12. No two indexes share a place, and a smaller town is the beginning of a
    // larger one.
    const auto ring = static_cast<int64_t>(std::sqrt(index));
    const int64_t along = index - ring * ring;
    Json item = MixedItem(index);
    item.Set("col", 8 + 4 * std::min(along, ring));
    item.Set("row", 8 + 4 * std::min(2 * ring - along, ring));
    // Fences take the places of decorations, so the number of items stays as asked. There are six
    // such places in every twenty items; a town too small for all its fences gets only as many as
    // fit.
    if (fences > 0 && index % 20 >= 14) {
      // Counts down, so 500 fences are numbered 499 to 0. They stand in lines of ten touching
      // neighbours with an empty column between lines, far from the rest: fence 499 is at column
      // 1099, row 1010, while 5000 items reach only to 288.
      const int64_t fence = --fences;
      item = Json::Object({{"uid", "picket_fence"}, {"state", "idle"}});
      item.Set("col", 1001 + 2 * (fence / 10));
      item.Set("row", 1001 + fence % 10);
    }
    // Ids from 1000 up stay clear of the fixed ones below, which the shore, the pier, the tunnel
    // and the voyage use.
    items.Set(std::to_string(1000 + index), std::move(item));
  }
  if (setup.WithShore) AddShore(items);
  const Json town = Json::Object({{"state", "started"}, {"location_items", items}});
  // The regatta has been announced, so that no popup stands over the town.
  return Json::Object({{"consumables", Json::Object({{"level", 15}, {"silo_capacity", 5000}, {"barn_capacity", 5000}})},
                       {"locations", Json::Object({{"town", town}})},
                       {"persistentData", Json::Object({{"regatta_announced", "true"}})}});
}

// The lesson's uids come first among the closed quests, followed by the generated ones; a count of
// zero leaves its part without generated entries.
Json QuestTable(int running, int closed, std::span<const char* const> lesson) {
  Json started = Json::Object();
  const Json subQuest = Json::Object({{"main", Json::Object({{"state", "started"}})}});
  for (int index = 0; index < running; ++index)
    started.Set("bench_" + std::to_string(index), Json::Object({{"sq", subQuest}, {"seen", true}}));
  Json closedUids = Json::Array();
  for (const std::string uid : lesson) closedUids.Add(uid);
  for (int index = 0; index < closed; ++index) closedUids.Add("bench_closed_" + std::to_string(index));
  return Json::Object({{"closed", closedUids}, {"started", started}});
}

TownSetup SeasonSetup() {
  return {.OrderGivers = Givers::PierAndTunnel,
          .Quests = QuestTable(RunningQuests, 0, FirstLineQuests),
          .RunningOffers = true,
          .EventRecords = true,
          .Season = true};
}

// The season's pack still serves here, as the constructor asks for Season before anything else.
TownSetup WholeSetup() {
  TownSetup setup = SeasonSetup();
  setup.BattlePass = true;
  return setup;
}

// One pack is chosen, by the first condition that holds: a season setup also has quests and event
// records, yet gets the Season pack. The choice reads the member Setup, because the parameter has
// been moved from by then, so Setup must be declared before Game in the class.
GeneratedTown::GeneratedTown(int64_t count, TownSetup setup)
    : Setup(std::move(setup)),
      Game({.ContentFolder = PackWithoutLimits(Setup.Season               ? BenchPack::Season
                                               : Setup.LessonHolds        ? BenchPack::LessonHolds
                                               : Setup.Quests.has_value() ? BenchPack::Quests
                                               : Setup.EventRecords       ? BenchPack::Events
                                               : Setup.FeatureAnalytics   ? BenchPack::FeatureAnalytics
                                                                          : BenchPack::Plain)}) {
  AdSdk::SetHasUserConsent(true);
  Json state = TownWithItems(count, Setup);
  // A given quest table replaces the closed lesson entirely, so it has to list the lesson's quests
  // itself if they are to be closed. With LessonHolds and no table, the state has no quests at
  // all.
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
  // Everything above changes only the local state, so this comes after the last of those edits.
  Game.Server().SetPlayerState(state);
  if (!Setup.RunningOffers) Game.Server().Server().SetOffers(LocalServer::NoOffers());
  // EventRecords does not lift this: its islands come from the player's state, not from the
  // server's locations.
  if (!Setup.DecorationEvent) Game.Server().Server().SetLocations(LocalServer::NoLocations());
  if (!Setup.BattlePass) Game.Server().Server().SetBattlePasses(LocalServer::NoBattlePasses());
}

void GeneratedTown::Launch() {
  // The wait begins before the host takes its first step here, so the message cannot pass unheard.
  // Only success ends the loop; otherwise it runs to the time limit and throws.
  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  if (!Host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) throw Error("The town does not start");
}

}  // namespace Tidewell
