#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "app/local_server_transport.h"
#include "bench/frame_times.h"
#include "bench/measured.h"
#include "bench/town/bench_pack.h"
#include "bench/town/generated_town.h"
#include "bench/town/town_features.h"
#include "engine/assets/assets.h"
#include "game/analytics/backend/kwl_analytics_request_builder.h"
#include "game/analytics/events/analytics_event_container.h"
#include "game/cheats/debug/debug_ui.h"
#include "game/commerce/market/i_new_market_provider.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/decoration/temporary_order_traits.h"
#include "game/events/locations/event_locations_provider.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/states/state.h"
#include "game/network/network_service.h"
#include "game/news/news_item.h"
#include "game/news/news_popup.h"
#include "game/news/news_provider.h"
#include "game/orders/commands/order_commands.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/items/contract.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/services/cheats/cheats.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/voyages/expedition_actions.h"
#include "game/voyages/expedition_context.h"
#include "game/voyages/expedition_controller.h"
#include "game/voyages/stone_pier_state.h"
#include "tools/journey/player.h"
#include "tools/journey/screen_search.h"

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

// Two of the boat's orders are skipped and count down their waits.
void SkipTwoBoatOrders() {
  const auto orders = Session::Provider::Get<IOrdersProvider>()->GetOrders(OrderType::Boat);
  const auto pier = LocationItemsUtility::Provider()->GetLocationItems(
      [](const Ref<ILocationItem>& item) { return item->Uid() == "wooden_pier"; });
  const DateTime end = Session::Service::Get<ITimeService>()->CurrentTime() + 10min;
  for (size_t index = 0; index < std::min<size_t>(2, orders.size()) && !pier.empty(); ++index)
    UpdateOrderCommand(pier.front(), orders[index]->Id(), false, true, end).Execute().Forget();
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

// A whole frame, short of drawing, with the slowest frames beside the mean.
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
  FrameTimes frames(state);
  for (auto _ : Measured(state)) {
    frames.Begin();
    town.Host.Step();
    frames.End();
  }
  state.counters["items"] = LocationItemsUtility::Provider()->GetLocationItems().size();
  frames.Report(state);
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
  Json farm = town.Game.Server().PlayerState();
  JoinOpenClan(town, farm, 20);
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

template <int Items>
void FrameOfSeason(benchmark::State& state) {
  GeneratedTown town(Items, SeasonSetup());
  FrameOf(state, town);
  state.counters["started"] = StartedQuestCount();
  state.counters["market_slots"] = static_cast<double>(Session::Provider::Get<INewMarketProvider>()->Slots().size());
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

BENCHMARK(Frame)->Arg(500)->Arg(5000)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithShore)->Name("Frame/5000/Beach")->Iterations(3000)->Unit(benchmark::kMicrosecond);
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
BENCHMARK(FrameOfWhole<500>)->Name("Frame/500/Whole")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameOfWhole<5000>)->Name("Frame/5000/Whole")->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FrameWithFences)->Name("Frame/5000/Fences")->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
