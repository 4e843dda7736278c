#pragma once

#include <vector>

#include "game/core/services/i_service.h"
#include "game/profile/player/ab_testing_model.h"
#include "game/services/ab_tests/ab_test_logic_module.h"

namespace Tidewell {

// Keeps the modules of the player's cohorts alive. A test's uid is the address of its AbTestLogicDataConfig.
class IAbTestLogicService : public ServiceInterface<IAbTestLogicService> {
public:
  // Null for a player outside every cohort that has one.
  template <class T>
  Ref<T> TryGetModule() const {
    for (const auto& module : ActiveModules())
      if (Ref<T> found = As<T>(module)) return found;
    return nullptr;
  }

  virtual Task<> UpdateActiveModules(IAbTestingModel::Cohorts cohorts) = 0;

private:
  virtual const std::vector<Ref<IAbTestLogicModule>>& ActiveModules() const = 0;
};

}  // namespace Tidewell
