#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/json/json.h"
#include "base/object/ref.h"

namespace Tidewell {

class RegattaTask;
struct GeneratedTown;

// How the town benchmarks bring a generated town's features to work: what the stored farm and the server hold for
// them before the start, and what a player does with them once the town is up.

// How many quests have started, for the counter "started".
double StartedQuestCount();

// The offers of a grown farm run, one in each layer that the catalogue fills, their icons in the column.
void WaitForOffers(benchmark::State& state, GeneratedTown& town);

// The same, with the first offer's popup open.
void OpenOffers(benchmark::State& state, GeneratedTown& town);

// The season has begun, and its tasks of the day count: the tasks were opened once, as the tasks popup does.
void StartBattlePassTasks(benchmark::State& state, GeneratedTown& town);

// The player, of that level, a member of the first open bot clan that takes the level and has room; the bots keep
// still, so that only the game's side is measured. The stored `farm` names the clan; yields it.
int64_t JoinOpenClan(GeneratedTown& town, Json& farm, int64_t level);

// The player a member of a bot clan since the week before, the yacht club on the shore, and the season's shop and
// race known, so that no lesson stands before the race. The bots keep still, so that only the game's side is measured.
// Yields the clan.
int64_t SeatInRegatta(GeneratedTown& town);

// Once the town is up: the regatta runs, with the clan's boat.
void WaitForTheRace(GeneratedTown& town);

// The player takes a free task of the boat, of that kind when there is one.
Ref<RegattaTask> TakeRegattaTask(GeneratedTown& town, const std::string& type);

// Forty started news entries, each with its timer running: well inside the virtual clock's years, so that none ends
// during the run.
Json RunningNews();

// What the stored farm and the server hold of `WholeSetup` before the start.
void SeatWholeTown(GeneratedTown& town);

}  // namespace Tidewell
