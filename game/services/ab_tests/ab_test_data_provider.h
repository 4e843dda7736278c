#pragma once

#include <optional>

#include "game/core/providers/i_provider.h"
#include "game/profile/player/ab_testing_model.h"

namespace Tidewell {

// Asks the server once a start which A/B tests the player is in. A player never changes a cohort.
class IAbTestDataProvider : public LogicProviderInterface<IAbTestDataProvider> {
public:
  using Cohorts = IAbTestingModel::Cohorts;

  // The tests that the server lists; while it lists none, those that the profile remembers.
  virtual Cohorts DynamicAbTests() const = 0;
  // Remembered, but no longer listed.
  virtual const Cohorts& CompletedAbTests() const = 0;

  // Among the listed tests only.
  virtual std::optional<int> TryGetAbTest(const std::string& uid) const = 0;
  int GetAbTestCohort(const std::string& uid) const { return TryGetAbTest(uid).value_or(0); }
};

}  // namespace Tidewell
