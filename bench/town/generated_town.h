#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "app/game_application.h"
#include "base/bytes/files.h"
#include "base/json/json.h"
#include "bench/bench_host.h"
#include "bench/town/bench_pack.h"
#include "engine/host/headless_host.h"

namespace Tidewell {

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

// A stored farm of so many items, of twenty kinds in the proportions of a grown farm. They stand in rings around one
// corner, four cells apart, so that a larger town only adds what is out of sight.
Json TownWithItems(int64_t count, const TownSetup& setup);

// The town's stored quests, in the older layout: some running, and for a start many closed.
Json QuestTable(int running, int closed, std::span<const char* const> lesson = LessonQuests);

// The town of a grown farm with the whole season at work: the pier's and the tunnel's orders, two of them skipped,
// fifty quests beside the town's own, three offers with their icons, the market, a running island's icon and the past
// and permanent location records, and the lesson long finished.
TownSetup SeasonSetup();

// The town with everything at once: the whole season of `SeasonSetup`, a battle pass season with its tasks, and, from
// `SeatWholeTown` and `OpenWholeTown`, a bot clan's member whose chat is polled, racing in its regatta with a crop
// task taken, forty news entries counting down, the old mine open beside the tunnel, and the people bar open on the
// friends tab with the neighbour in it.
TownSetup WholeSetup();

// A town of that many items and what its setup adds, stored on the local server of a game that has not started yet.
struct GeneratedTown {
  explicit GeneratedTown(int64_t count, TownSetup setup = {});

  // Runs the host until the game has launched.
  void Launch();

  TownSetup Setup;
  TemporaryFolder DataFolder;
  HeadlessHost Host{BenchHost(DataFolder.Path())};
  GameApplication Game;
};

}  // namespace Tidewell
