#pragma once

#include "base/async/task.h"
#include "game/profile/player/ab_testing_model.h"

namespace Tidewell {

// Puts the player into cohorts of a tester's choice: the forced cohorts lie over those the A/B feed assigned.
class UpdateAbTestsCheatCommand {
public:
  // The wait before either apply reloads the game.
  static constexpr double DELAY_SECONDS = 3.0;

  // Opens the popup with both maps of the player's A/B model; ends once it shows.
  Task<> Execute(this UpdateAbTestsCheatCommand self);

  // Writes the forced cohorts into the state, sends it now, and reloads.
  static Task<> ApplyAbTests(IAbTestingModel::Cohorts debugAbTests);
  // Parks the forced cohorts on the device, clears the state, and reloads; the fresh state takes them back.
  static Task<> ApplyClearAbTests(IAbTestingModel::Cohorts debugAbTests);
};

}  // namespace Tidewell
