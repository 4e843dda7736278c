#include "base/async/task_source.h"
#include "game/location/config/location_description_config.h"
#include "game/location/loading/i_location_loading_handler.h"
#include "game/location/loading/location_loading_commands.h"
#include "game/services/content/preloading/preloading_module.h"
#include "game/services/content/preloading/preloading_service.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// Works until the test lets it finish, or fail; it halts at a pause only before its work, as a download runs on.
class FakePreloader final : public BasePreloader {
public:
  using BasePreloader::BasePreloader;

  int Starts = 0;
  bool Fails = false;
  TaskSource<> Work;

private:
  Task<> StartInternal() override {
    const Ref<FakePreloader> self(this);
    SetStatus(PreloaderStatus::Process);
    co_await CheckPause();
    ++Starts;
    co_await Work.GetTask();
    if (Fails) throw Error("no catalogue");
    FinishProcess(PreloaderStatus::Success);
  }
};

class FakeModule final : public PreloadingModule {
public:
  Ref<FakePreloader> Made(const std::string& uid) const { return _made.at(uid).back(); }
  size_t MadeCount(const std::string& uid) const { return _made.contains(uid) ? _made.at(uid).size() : 0; }

private:
  Ref<IPreloader> CreatePreloader(const std::string& uid, PreloadingType,
                                  const Ref<PreloaderParameters>& parameters) override {
    return _made[uid].emplace_back(New<FakePreloader>(uid, parameters));
  }

  std::map<std::string, std::vector<Ref<FakePreloader>>> _made;
};

Ref<PreloaderParameters> At(PreloadingPriority priority) { return New<PreloaderParameters>(priority); }

class PreloadingTest : public EngineTest {
protected:
  Ref<FakeModule> Module = New<FakeModule>();

  Task<> Queue(const std::string& uid, PreloadingPriority priority) {
    return Module->ProcessUid(uid, PreloadingType::EventLocation, At(priority));
  }
  void Finish(const std::string& uid) {
    Module->Made(uid)->Work.Complete();
    Step();
  }
};

TEST_F(PreloadingTest, NothingRunsBeforeTheStartAndThenTheMostUrgentRunsAlone) {
  const Task<> island = Queue("island", PreloadingPriority::EventLocation);
  const Task<> cove = Queue("cove", PreloadingPriority::FirstPermanentLocation);
  Step();
  EXPECT_EQ(Module->Made("island")->Starts + Module->Made("cove")->Starts, 0);

  Module->Start();
  Step();
  EXPECT_EQ(Module->Made("cove")->Starts, 1);
  EXPECT_EQ(Module->Made("island")->Starts, 0);
  Finish("cove");
  EXPECT_TRUE(cove.IsDone());
  EXPECT_EQ(Module->Made("island")->Starts, 1);
  Finish("island");
  EXPECT_TRUE(island.IsDone());

  EXPECT_TRUE(Queue("island", PreloadingPriority::Immediate).IsDone()) << "a finished uid is not preloaded again";
  EXPECT_EQ(Module->MadeCount("island"), 1u);
}

TEST_F(PreloadingTest, AnUrgentPreloadPausesTheRunningOneWhichGoesOnWhenPickedAgain) {
  Module->Start();
  const Task<> island = Queue("island", PreloadingPriority::EventLocation);
  Step();
  // The next one is queued behind the island and is paused before its work.
  const Task<> second = Queue("second", PreloadingPriority::PermanentLocation);
  const Task<> entry = Queue("entry", PreloadingPriority::Immediate);
  Step();
  EXPECT_EQ(Module->Made("island")->Status(), PreloaderStatus::Paused);
  EXPECT_EQ(Module->ActivePreloader().Get(), Module->Made("entry").Get());
  Finish("entry");
  EXPECT_TRUE(entry.IsDone());
  EXPECT_EQ(Module->ActivePreloader().Get(), Module->Made("island").Get());
  EXPECT_EQ(Module->Made("island")->Status(), PreloaderStatus::Process);
  Finish("island");
  Finish("second");
  EXPECT_TRUE(island.IsDone() && second.IsDone());
}

TEST_F(PreloadingTest, OneThatFinishedWhilePausedLeavesTheQueueAndTheNextStarts) {
  Module->Start();
  const Task<> island = Queue("island", PreloadingPriority::EventLocation);
  Step();
  const Task<> entry = Queue("entry", PreloadingPriority::Immediate);
  const Task<> later = Queue("later", PreloadingPriority::NextPermanentLocation);
  Step();
  // Its download ran on during the pause, and ends before the entry's.
  Finish("island");
  EXPECT_TRUE(island.IsDone());
  Finish("entry");
  EXPECT_EQ(Module->ActivePreloader().Get(), Module->Made("later").Get()) << "the queue does not wait for it";
  Finish("later");
  EXPECT_TRUE(later.IsDone());
  EXPECT_EQ(Module->Count(), 0u);
}

TEST_F(PreloadingTest, AFailedPreloadEndsItsWaitersAndIsTriedAfreshWhenAskedAgain) {
  Module->Start();
  const Task<> first = Queue("island", PreloadingPriority::Immediate);
  Step();
  Module->Made("island")->Fails = true;
  Finish("island");
  EXPECT_TRUE(first.IsDone()) << "the waiters are not failed";
  EXPECT_EQ(TakeErrors("no catalogue"), 1);

  const Task<> again = Queue("island", PreloadingPriority::Immediate);
  Step();
  EXPECT_EQ(Module->MadeCount("island"), 2u);
  EXPECT_FALSE(again.IsDone());
  Finish("island");
  EXPECT_TRUE(again.IsDone());
}

// A player who has been to Misty Cove: the walk along the chapter reaches Windy Point, which is only shown as coming
// later. It has nothing to load, and is not asked for: a preload of it would fail, and fail the test with its error.
class PermanentLocationsPreloadTest : public ProfileTest {};

TEST_F(PermanentLocationsPreloadTest, ALocationComingLaterIsNotPreloaded) {
  StartWithState(R"({"locations": {"town": {"state": "started"}, "location_1": {"state": "started"}},
    "consumables": {"level": 6}, "persistentData": {"expeditions_available": "true", "welcome_heard": "yes"},
    "quests": {"closed": ["sow_wheat", "wait_wheat", "harvest_wheat", "build_feed_mill", "feed_hens", "cook_dish",
      "fill_order", "quest:location_1_open_tutorial"]}})");
  RunFor(10s);
  const auto [current, next, first] = PreloadingService::GetPermanentLocationsToPreload();
  ASSERT_TRUE(next && first);
  EXPECT_EQ(first->LocationUid(), "location_1");
  EXPECT_EQ(next->LocationUid(), "location_2");
  EXPECT_TRUE(next->LockedForBuild());
}

// A season's record names its map, which is what is preloaded; a record that names none is passed over.
TEST_F(PermanentLocationsPreloadTest, ASeasonIsPreloadedByTheMapItsRecordNames) {
  const std::string times = R"("startTime": 1, "startedTime": 1, "endTime": 2)";
  StartWithState(R"({"locations": {"town": {"state": "started"}}, "battlepass": {"events": {
    "season_w1": {"battlePassUID": "bp_nowhere", )" +
                 times + R"(}, "season_w2": {)" + times + R"(},
    "season_w0": {"battlePassUID": "bp_gone", "closed": true, )" +
                 times + "}}}}");
  RunFor(10s);
  EXPECT_TRUE(WasLogged("'locationConfig' not found. Preloader id:  bp_nowhere"));
  EXPECT_TRUE(WasLogged("'battlePassUID' not found. Preloader entry key :  season_w2"));
  TakeErrors("'battlePassUid' is null!");  // The seasons' own reading of that record.
  EXPECT_FALSE(WasLogged("Preloader id:  season_w"));
  EXPECT_FALSE(WasLogged("bp_gone"));
}

}  // namespace
}  // namespace Tidewell
