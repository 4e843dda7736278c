#include <filesystem>

#include "base/bytes/files.h"
#include "base/object/live_objects.h"
#include "engine/device/platform.h"
#include "engine/loop/engine.h"
#include "game/core/messages/other_messages.h"
#include "game/core/tasks/task_utility.h"
#include "tests/support/profile_test.h"
#include "tools/journey/screen_search.h"

namespace Tidewell {
namespace {

// A farm with something to lose.
class RobustnessTest : public ProfileTest {
protected:
  RobustnessTest() {
    StartGame();
    Json state = SavedState();
    state.Set("firstName", "Ada");
    StopGame();
    StartWithState(state.ToText());
    SavedState();
    StopGame();
  }

  // Starts, and expects the player to be either playing or told why not.
  void ExpectGameOrAlert(const std::optional<ServerFault>& fault = std::nullopt) {
    BeginGame();
    if (fault) Server().Fail(*fault);
    const Task<> launch = WaitForMessage<Message::Other::ApplicationLaunched>();
    const auto desktop = Cast<RecordingDesktop>(Platform::Desktop());
    EXPECT_NO_THROW(
        RunUntil([&] { return launch.IsSucceeded() || LookFor("Veil").IsVisible || !desktop->ShownBoxes.empty(); }));
    RunFor(8s);
    EXPECT_EQ(Server().PlayerState()["firstName"], Json("Ada"));
    StopGame();
    TakeErrors();
  }
};

TEST_F(RobustnessTest, ALostOrGarbledReplyNeitherHangsTheStartNorCostsTheFarm) {
  for (const char* path :
       {"/environment", "/time", "/versioning", "/static", "/adapters/state", "/adapters/pack", "/ab-tests"}) {
    SCOPED_TRACE(path);
    ExpectGameOrAlert(ServerFault{.What = ServerFault::Kind::DropReply, .Path = path});
    ExpectGameOrAlert(ServerFault{.What = ServerFault::Kind::Reply, .Path = path, .Body = "}garbage<"});
  }
}

TEST_F(RobustnessTest, DamagedFilesOnTheDeviceDoNotCostTheFarm) {
  for (const auto& file : std::filesystem::recursive_directory_iterator(DataFolder())) {
    const std::string name = file.path().filename();
    if (file.is_regular_file() && !name.starts_with("server.db") && name != "device_id")
      WriteFileAtomically(file.path(), "}garbage<");
  }
  RestartEngine();
  ExpectGameOrAlert();
}

TEST_F(RobustnessTest, AStartThatFailsSaysSo) {
  ExpectGameOrAlert(ServerFault{.What = ServerFault::Kind::Reply, .Path = "/environment", .Body = "[]"});
}

TEST_F(RobustnessTest, ReloadsOfTheTownLeaveNothingBehind) {
  StartGame();
  const auto reload = [&](int times) {
    for (int time = 0; time < times; ++time) ReloadGame();
    return LiveObjects();
  };
  auto before = reload(2);
  // A few come and go with the moment, such as gulls; a leak would leave fifty.
  for (const auto& [type, count] : reload(50)) EXPECT_LT(count, before[type] + 10) << type;
}

}  // namespace
}  // namespace Tidewell
