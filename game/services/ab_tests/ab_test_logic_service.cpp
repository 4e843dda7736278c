/*
 * Runs the logic modules that belong to the player's current cohorts. Each test's config, found by
 * the test's uid, maps cohort numbers to modules; an update loads the wanted memberships, leaves
 * those no longer wanted, joins the new ones and rebuilds the flat list that TryGetModule
 * searches. It runs first with the cohorts in the profile model, and again whenever a caller
 * passes a new set.
 */
#include "game/services/ab_tests/ab_test_logic_service.h"

#include <algorithm>
#include <string>

#include "game/core/collections/lists.h"
#include "game/core/configs/base_config.h"
#include "game/core/services/base_service.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

using AbTestModules = std::vector<Ref<IAbTestLogicModule>>;

struct AbTestLogicCohort {
  int _cohort = 0;
  Ref<IAbTestLogicModule> _logicModule;

  STORED_RECORD(_cohort, _logicModule);
};

class AbTestLogicDataConfig final : public BaseConfig {
public:
  // Several entries may share a cohort, and their modules come in the config's order. A cohort
  // without entries gives an empty list, which still makes a valid membership.
  AbTestModules ModulesOf(int cohort) const {
    AbTestModules modules;
    for (const AbTestLogicCohort& entry : _abTestLogicCohorts)
      if (entry._cohort == cohort) modules.push_back(entry._logicModule);
    return modules;
  }

  std::vector<std::string> Validate() const {
    if (_abTestLogicCohorts.empty()) return {"_abTestLogicCohorts: a test needs the modules of its cohorts"};
    std::vector<std::string> problems;
    for (size_t index = 0; index < _abTestLogicCohorts.size(); ++index) {
      const std::string place = "_abTestLogicCohorts[" + std::to_string(index) + "]";
      // 0 is what GetAbTestCohort answers for a player outside the test, so it cannot name a
      // cohort.
      if (_abTestLogicCohorts[index]._cohort <= 0) problems.push_back(place + "._cohort: a cohort is numbered from 1");
      if (!_abTestLogicCohorts[index]._logicModule)
        problems.push_back(place + "._logicModule: a cohort's entry needs its module");
    }
    return problems;
  }

private:
  std::string _abTestName;
  std::vector<AbTestLogicCohort> _abTestLogicCohorts;

  STORED(AbTestLogicDataConfig, BaseConfig, _abTestName, _abTestLogicCohorts);
};

class AbTestLogicService final : public BaseService, public IAbTestLogicService {
  struct Membership {
    // Modules are left out on purpose of the comparison: a reloaded config with the same uid and
    // cohort counts as the same membership, so its running modules are not restarted.
    bool operator==(const Membership& other) const { return Uid == other.Uid && Cohort == other.Cohort; }

    std::string Uid;
    int Cohort = 0;
    AbTestModules Modules;
  };

  Task<> OnRun() override {
    return UpdateActiveModules(*ProfileServiceUtility::GetModel<IAbTestingModel>()->AbTests());
  }

  void OnRelease() override {
    // Releases without Close, which is kept for a player who leaves a cohort. The list is emptied
    // before the first release.
    for (const Membership& active : std::exchange(_activeModules, {})) ReleaseAll(active.Modules);
  }

  Task<> UpdateActiveModules(IAbTestingModel::Cohorts cohorts) override {
    // All configs are loaded before any module is touched, so a load that throws leaves the active
    // set as it was.
    const std::vector<Membership> wanted = co_await LoadModules(cohorts);
    // Walks a copy, because Leave erases from _activeModules. Leaving comes before joining: a test
    // that moves from cohort 1 to 2 closes the modules of 1 before those of 2 initialize.
    for (const Membership& active : auto(_activeModules))
      if (!Contains(wanted, active)) co_await Leave(active);
    for (const Membership& membership : wanted)
      if (!Contains(_activeModules, membership)) co_await Join(membership);

    _activeModulesCache.clear();
    for (const Membership& active : _activeModules)
      std::ranges::copy(active.Modules, std::back_inserter(_activeModulesCache));
  }

  static Task<std::vector<Membership>> LoadModules(IAbTestingModel::Cohorts cohorts) {
    std::vector<Membership> memberships;
    // A test without a config is passed over; it simply has no modules.
    for (const auto& [uid, cohort] : cohorts)
      if (const auto config = co_await TryLoadConfigCommand<AbTestLogicDataConfig>(uid).Execute())
        memberships.push_back({uid, cohort, config->ModulesOf(cohort)});
    co_return memberships;
  }

  Task<> Leave(Membership membership) {
    // Taken off the list before the first await, so an OnRelease that comes during Close does not
    // release these modules as well.
    std::erase(_activeModules, membership);
    for (const auto& module : membership.Modules) {
      co_await module->Close();
      module->Release();
    }
  }

  Task<> Join(Membership membership) {
    for (const auto& module : membership.Modules) co_await module->Initialize();
    // Listed only after every module has initialized; if one throws, a later update still sees the
    // membership as missing and tries again.
    _activeModules.push_back(std::move(membership));
  }

  const AbTestModules& ActiveModules() const override { return _activeModulesCache; }

  std::vector<Membership> _activeModules;
  AbTestModules _activeModulesCache;

  STORED(AbTestLogicService, BaseService);
};

REGISTER_CHECKED_STORED(AbTestLogicDataConfig);
REGISTER_STORED(AbTestLogicService);

}  // namespace Tidewell
