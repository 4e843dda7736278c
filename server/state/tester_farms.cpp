/*
 * Stores a ready-made level 6 farm for testers. One that is already stored stays untouched, so
 * play on it is not reset by another Seed.
 */
#include "server/state/tester_farms.h"

#include "server/state/bot_farms.h"
#include "server/state/state_store.h"

namespace Tidewell {

void TesterFarms::Seed(StateStore& store, DateTime now) {
  if (store.Find("state", ComparisonFarmId)) return;
  Json farm = BotFarms::Farm({.Id = ComparisonFarmId, .Name = "Test farm", .Level = 6}, now);
  farm.Set("consumables", Json::Object({{"level", 6}, {"xp", 140}, {"coin", 2400}, {"diamond", 35}}));
  // Two hours, or 7200 seconds, before `now`.
  farm.Set("sessionTime", now.UnixSeconds() - 2 * 3600);
  store.Save("state", ComparisonFarmId, {.Document = std::move(farm)});
}

}  // namespace Tidewell
