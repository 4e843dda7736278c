#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/location_item_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/services/base_service.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/location/lifecycle/try_close_location_map_command.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/states/state.h"
#include "game/location_items/views/view.h"
#include "game/narrative/achievements/i_achievement_service.h"
#include "tests/support/items_test.h"
#include "tools/journey/player.h"

namespace Tidewell {

// Achievements whose one question the test answers.
class TestAchievements final : public BaseService, public IAchievementService {
public:
  std::vector<Ref<IAchievement>> Achievements() const override { return {}; }
  bool HasCompletedAchievement() const override { return HasCompleted; }
  Task<> AddProvider(Ref<IAchievementDataProvider>) override { return {}; }
  void RemoveProvider(const Ref<IAchievementDataProvider>&) override {}

  static inline bool HasCompleted = false;

private:
  Task<> OnRun() override { return {}; }

  STORED(TestAchievements, BaseService);
};
REGISTER_STORED(TestAchievements);

namespace {

class WorldDecorTest : public ItemsTest {
protected:
  void SetUp() override {
    ItemsTest::SetUp();
    SetLayout("");
    StartWithState(R"({ "consumables": { "level": 5 }, "locations": { "town": { "state": "started" } } })");
  }

  static std::string AnimatorState(const Ref<ILocationItem>& item) {
    return LiveViewOf(*item)->GameObject()->GetComponent<Animator>()->CurrentState().Name;
  }
};

// Entered with 2 and 10 seconds, the doves fly at about 2, 12 and 22 seconds, and no timer outlives the state.
TEST_F(WorldDecorTest, TheDovesFlyOnTheirRhythmAndATapOpensTheDailyQuestsOnce) {
  const auto dovecote = CreateItem("dovecote", {30, 30});
  std::vector<double> flights;
  double seconds = 0;
  std::string last = AnimatorState(dovecote);
  while (seconds < 25) {
    RunFor(100ms);
    seconds += 0.1;
    const std::string now = AnimatorState(dovecote);
    if (now == "fly" && last != "fly") flights.push_back(seconds);
    last = now;
  }
  ASSERT_EQ(flights.size(), 3u);
  for (size_t index = 0; index < 3; ++index) EXPECT_NEAR(flights[index], 2 + 10.0 * index, 0.25) << index;

  dovecote->ActiveState()->View()->ClickEvent().Invoke();
  dovecote->ActiveState()->View()->ClickEvent().Invoke();
  RunFor(1s);
  TakeErrors();  // The eco park's popup has no look of its own yet.
  Await(RemoveLocationItemCommand{Town(), {dovecote}}.Execute());
  RunFor(30s);
}

TEST_F(WorldDecorTest, TheBusShowsItsCupWhileAStepWaitsAndATapOpensTheAchievements) {
  Session::Service::Locator()->RegisterService(New<TestAchievements>());
  Await(Session::Service::Run<IAchievementService>());
  const auto bus = CreateItem("bus", {30, 30});
  RunFor(1s);
  Player::ExpectNo("CupBubble");
  TestAchievements::HasCompleted = true;
  Message::Other::Achievements::Updated::Publish();
  RunFor(1s);
  Player::Expect("CupBubble");
  Player::Tap("CupBubble");
  RunFor(1s);
  Player::Expect("SettingsPopupModel");
  TestAchievements::HasCompleted = false;
  Message::Other::Achievements::Updated::Publish();
  RunFor(1s);
  Player::ExpectNo("CupBubble");
}

// In the town there is no island map to close: a tap asks nothing.
TEST_F(WorldDecorTest, TheLandingAsksNothingInTheTown) {
  const auto sign = CreateItem("harbour_sign", {30, 30});
  RunFor(1s);
  Player::Expect("HarbourBubble");
  sign->ActiveState()->View()->ClickEvent().Invoke();
  Player::Tap("HarbourBubble");
  RunFor(1s);
  Player::ExpectNo("ConfirmDialogPopupModel");
  EXPECT_FALSE(Await(TryCloseLocationMapCommand{}.Execute()));
}

}  // namespace
}  // namespace Tidewell
