#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>

#include "app/local_server_transport.h"
#include "bench/frame_times.h"
#include "bench/measured.h"
#include "bench/town/bench_pack.h"
#include "bench/town/generated_town.h"
#include "bench/town/town_features.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/orders/orders_messages.h"
#include "game/regatta/logic/i_regatta_provider.h"
#include "game/regatta/logic/regatta_task.h"
#include "game/services/content/commands/config_commands.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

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
  FrameTimes frames(state);
  for (auto _ : Measured(state)) {
    frames.Begin();
    for (int field = 0; field < fields; ++field)
      AddConsumablesCommand{.Consumables = {{wheat, 1}}, .SourceActionName = "crop_finished"}.Execute().Forget();
    town.Host.Step();
    frames.End();
    PauseMeasuring(state);
    SpendConsumablesCommand{.Consumables = {{wheat, fields}}, .SpendReason = "bench"}.Execute().Forget();
    town.Host.Step();
    ResumeMeasuring(state);
  }
  frames.Report(state);
  if (withQuests) state.counters["started"] = StartedQuestCount();
}

void SweepFrames(benchmark::State& state) { SweepFramesFor(state, false); }
void SweepFramesWithQuests(benchmark::State& state) { SweepFramesFor(state, true); }

BENCHMARK(Sweep)->Arg(100)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepOfHarvestsAlone)->Name("Sweep/100/Harvest")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepOfHarvestsInSeason)->Name("Sweep/100/BattlePass")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepOfHarvestsInRegatta)->Name("Sweep/100/Regatta")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepWithOrders)->Name("Sweep/100/Orders")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepWithProviders)->Name("Sweep/100/Providers")->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepFrames)->Name("Sweep/6")->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(SweepFramesWithQuests)->Name("Sweep/6/Quests")->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tidewell
