/*
 * Opens the clan search list in a running game and times the frames, once with one page loaded and
 * once with ten, to show what the lines cost that a player has pulled in. The server gets its
 * clans and the player's state first; then the launch, a tap on the clan house and pulls at the
 * list bring the screen to where the timing starts. A wait that runs out ends the benchmark with
 * an error, so no other screen is timed in its place.
 */
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/game_application.h"
#include "app/local_server_transport.h"
#include "base/bytes/files.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "bench/bench_host.h"
#include "bench/content_folder.h"
#include "bench/frame_times.h"
#include "bench/measured.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/layout/layout.h"
#include "engine/host/headless_host.h"
#include "engine/mobile/ad_sdk.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_utility.h"
#include "game/ui/widgets/lists/list_target.h"
#include "server/local_server.h"
#include "server/neighborhood/clan_store.h"
#include "tools/journey/player.h"
#include "tools/pack_builder/content_files.h"
#include "tools/pack_builder/pack_builder.h"

namespace Tidewell {
namespace {

// The node that carries the `ScrollRect`; the lines sit below it, under `/Viewport/Items`.
constexpr const char* ClanList = "NeighborhoodCreatePopupModel/SearchContent/Clans";

// Counts the list's element models, and gives 0 while the list is not in the scene, so `RunUntil`
// can poll it before the popup is open.
size_t ShownLines() {
  const auto items = Scene::Find(std::string(ClanList) + "/Viewport/Items");
  const auto list = items ? items->GetComponent<ListTarget>() : nullptr;
  return list ? list->ElementModels().size() : 0;
}

// The mean frame of the clan popup's search tab, open over the town, once the player has pulled the list for `pages`
// pages of ten clans.
void ClanSearchOf(benchmark::State& state, int pages) {
  const TemporaryFolder dataFolder;
  HeadlessHost host{BenchHost(dataFolder.Path())};
  AdSdk::SetHasUserConsent(true);
  GameApplication game({.ContentFolder = StarterPack()});
  LocalServer& server = game.Server().Server();
  server.SetBotsPaused(true);
  server.SetOffers(LocalServer::NoOffers());
  server.SetEventsSchedule(LocalServer::NoEventsSchedule());
  server.SetLocations(LocalServer::NoLocations());
  server.SetBattlePasses(LocalServer::NoBattlePasses());
  // The 24 bot clans, and enough of their kind for ten full pages and some over.
  const int64_t now = BenchStart().UnixMilliseconds();
  // With the 24 bot clans this makes 114, where ten pages need 100. Each clan has a founder of its
  // own, at levels 8 to 12.
  for (int clan = 0; clan < 90; ++clan)
    server.Clans().Found({.Name = Format("Bench Harbour {}", clan), .Description = "Friendly farmers"}, now,
                         {.Player = Format("an:bench-{}", clan), .Level = 8 + clan % 5});
  // The town needs the `clan_house` because the tap below aims at it. The state has no
  // `neighborhoodID`, so the player comes without a clan.
  game.Server().SetPlayerState(Json::Parse(R"({"firstName": "Marina", "locations": {"town": {"state": "started",
      "location_items": {"9001": {"uid": "clan_house", "col": 24, "row": 26, "state": "idle"}}}},
      "consumables": {"level": 9, "coin": 2000},
      "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
                            "fill_order", "join_clan"]},
      "persistentData": {"welcome_heard": "yes"}})"));
  const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
  if (!host.RunUntil([&] { return launch.IsSucceeded(); }, 600s)) return state.SkipWithError("The town does not start");
  host.RunFor(3s);
  Player::CloseAds();
  Player::Tap("item:clan_house");
  if (!host.RunUntil([] { return ShownLines() >= 10; }, 60s)) return state.SkipWithError("No clans are listed");
  // Each pull to the end of the list brings the next page.
  for (int page = 1; page < pages; ++page) {
    // Taken before the scroll, so that lines the pull brings count as new. The first page came
    // with the popup, so ten pages take nine pulls.
    const size_t before = ShownLines();
    const auto scroll = Scene::Find(ClanList)->GetComponent<ScrollRect>();
    scroll->SetNormalizedPosition(Axis::Vertical, 0);
    if (!host.RunUntil([&] { return ShownLines() > before; }, 60s))
      return state.SkipWithError("A pull brings no next page");
    host.RunFor(200ms);
  }
  // The list rests at its top, as a player who pulled and scrolled back would see it.
  Scene::Find(ClanList)->GetComponent<ScrollRect>()->SetNormalizedPosition(Axis::Vertical, 1);
  // Gives the jump to the top a second of frames to play out before the timing.
  host.RunFor(1s);

  // The server answers inside the frame here, so its share is taken out of each step. The result
  // counts only because both registrations below use manual time.
  TimeWithoutAnswers time(game.Server());
  for (auto _ : Measured(state)) {
    time.Begin();
    host.Step();
    time.End(state);
  }
  // The waits above ask for more lines, not for full pages, so this shows how many the timed list
  // really held.
  state.counters["lines"] = static_cast<double>(ShownLines());
}

void ClanSearchTenPages(benchmark::State& state) { ClanSearchOf(state, 10); }
void ClanSearchOnePage(benchmark::State& state) { ClanSearchOf(state, 1); }

BENCHMARK(ClanSearchTenPages)->Name("ClanSearch/10")->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClanSearchOnePage)->Name("ClanSearch/1")->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
