/*
 * Works out at the start of a session which A/B cohorts apply. The run fetches the server's feed,
 * merges it with the cohorts that the profile model holds, lays the debug cohorts over the result
 * and hands that to the logic service, then stores the assignment without the debug part. The
 * getters read the two maps that the merge fills, and DynamicAbTests needs the model that OnRun
 * fetches first.
 */
#include "game/services/ab_tests/ab_test_data_provider.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/providers/base_provider.h"
#include "game/core/session/session.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/ab_tests/ab_test_feed.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/ab_test_start_messages.h"

namespace Tidewell {

class AbTestDataProvider final : public BaseProvider, public IAbTestDataProvider {
  Task<> OnRun() override {
    BeginStep("OnRun");
    _abTestingModel = ProfileServiceUtility::GetModel<IAbTestingModel>();
    try {
      co_await InitializeAbTests();
    } catch (const CancelledError&) {
      // Cancellation has to reach the caller. Other errors end in the log, so a failed request
      // does not fail the run.
      throw;
    } catch (const std::exception& error) {
      Log::Error(Format("[AbTestDataProvider] Error occured. Message: {}", error.what()));
    }
    EndStep("OnRun");
  }

  void OnRelease() override {
    _abTestingModel = nullptr;
    _dynamicAbTests.clear();
    _completedAbTests.clear();
  }

  Cohorts DynamicAbTests() const override {
    return _dynamicAbTests.empty() ? *_abTestingModel->AbTests() : _dynamicAbTests;
  }

  const Cohorts& CompletedAbTests() const override { return _completedAbTests; }

  // Does not share the fallback of DynamicAbTests: while no feed has been merged, this is empty
  // for every uid and GetAbTestCohort gives 0.
  std::optional<int> TryGetAbTest(const std::string& uid) const override {
    return _dynamicAbTests.contains(uid) ? std::optional(_dynamicAbTests.at(uid)) : std::nullopt;
  }

  Task<> InitializeAbTests() {
    BeginStep("GetAbTestsCommand");
    const std::string reply = co_await GetAbTestsCommand().Execute();
    EndStep("GetAbTestsCommand");

    BeginStep("ParseXmlResponse");
    const AbTestFeed feed = ParseXmlResponse(reply);
    EndStep("ParseXmlResponse");

    BeginStep("InitializeAbTests");
    const Cohorts tests = Merge(feed);
    Cohorts effective = tests;
    for (const auto& [uid, cohort] : *_abTestingModel->DebugAbTests()) {
      // emplace leaves an existing key alone, so the assigned cohort must go first. Assigned 1 and
      // forced 2 gives 2 here, while tests still holds 1.
      effective.erase(uid);
      effective.emplace(uid, cohort);
    }
    co_await Session::Service::Get<IAbTestLogicService>()->UpdateActiveModules(effective);
    _abTestingModel->SetAbTests(tests);
    EndStep("InitializeAbTests");
  }

  // Answers every test that the player has ever joined, as the feed assigned it. A tester's forced cohorts lie over it
  // in what the session uses, but are never stored as assigned, so that they end when they are removed.
  Cohorts Merge(const AbTestFeed& feed) {
    Cohorts tests = *_abTestingModel->AssignedAbTests();  // The model keeps the old ones until the new are stored.
    const auto forced = _abTestingModel->DebugAbTests();
    // Starts from all that the model remembers; the loop strikes out what the feed lists, and the
    // rest counts as completed.
    _completedAbTests = *_abTestingModel->AbTests();
    for (const auto& [uid, cohort] : feed) {
      // An earlier assignment wins over the feed: with a at 1 and a feed of a:2 and b:3, tests
      // ends as a:1 and b:3, and only b is announced.
      if (tests.try_emplace(uid, cohort).second) Message::AbTestStart::Publish(uid, cohort);
      _dynamicAbTests[uid] = forced->contains(uid) ? forced->at(uid) : tests.at(uid);
      _completedAbTests.erase(uid);
    }
    return tests;
  }

  static void BeginStep(const char* step) { Message::Other::GameLoadingStep::Publish("AbTesting", step, false); }
  static void EndStep(const char* step) { Message::Other::GameLoadingStep::Publish("AbTesting", step, true); }

  Ref<IAbTestingModel> _abTestingModel;
  Cohorts _dynamicAbTests;
  Cohorts _completedAbTests;

  STORED(AbTestDataProvider, BaseProvider);
};

REGISTER_STORED(AbTestDataProvider);

}  // namespace Tidewell
