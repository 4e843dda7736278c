/*
 * Takes the permanent and temporary expedition modules through start, completion, map change and
 * close, then checks the rules for map rotation and end times and how the current location's type
 * is read from its logic. The module tests build a module with Make, act on it, and read the
 * outcome from the location model and the player's coins. Rewards are paid as the end's popup
 * goes, so a test completes the location, calls CloseTheEnd and only then counts the payment. The
 * location model belongs to the profile and outlives a module, so one test can release a module
 * and start another on the same state.
 */
#include <gtest/gtest.h>

#include "base/text/format.h"
#include "game/core/session/service_locator.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/expeditions/expedition_location_logic_provider.h"
#include "game/expeditions/modules/expedition_location_modules.h"
#include "game/location/config/location_description_config.h"
#include "game/location/interface/location_complete_popup.h"
#include "game/location/lifecycle/event_location_data.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/switching/location_switch_commands.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/locations/locations_model.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/service/ui_service.h"
#include "tests/support/network_test.h"
#include "tests/support/profile_test.h"

namespace Tidewell {
namespace {

// Misty Cove's module, as if its map were the one on screen.
class OnTheCove final : public PermanentExpeditionLocationModule {
public:
  using PermanentExpeditionLocationModule::PermanentExpeditionLocationModule;

protected:
  // The argument is not looked at, so the answer does not depend on a loaded map; these tests load
  // none.
  bool IsLogicOfType(const Ref<Object>&) const override { return true; }
};

// The same arrangement for an event island. The constructors are inherited, so Make can build
// either class from the same two arguments.
class OnTheIsland final : public TemporaryExpeditionLocationModule {
public:
  using TemporaryExpeditionLocationModule::TemporaryExpeditionLocationModule;

protected:
  bool IsLogicOfType(const Ref<Object>&) const override { return true; }
};

class ExpeditionModulesTest : public ProfileTest {
protected:
  // Each call makes its own event data, so two modules made for one uid share only what the
  // profile stores. The module comes back initialized but not started, and the test that asked for
  // it releases it.
  template <class Module>
  Ref<Module> Make(const std::string& uid, LocationType type, EventHandlerType handler = EventHandlerType::Default) {
    auto data = New<EventLocationData>();
    data->Uid = uid;
    // The run's id differs from the uid, so a test can tell which of the two reached the model:
    // for event_1 it expects event_1_run.
    data->Id = uid + "_run";
    data->LocationType = type;
    data->HandlerType = handler;
    data->LocationDescriptionConfig =
        Await(TryLoadLocationDescriptionConfigCommand<IEventLocationDescriptionConfig>(uid, "global").Execute());
    // The present lies inside the run, with an hour behind it and three days ahead.
    data->StartTime = ITimeService::Now() - 1h;
    data->EndTime = ITimeService::Now() + Days(3);
    auto module = New<Module>(data, "global");
    Await(module->Initialize());
    return module;
  }

  void Start() { StartWithState(R"({ "consumables": { "level": 6, "coin": 100 } })"); }

  // The end's rewards are paid as its popup goes.
  void CloseTheEnd() {
    // Call this only after a completion that brings up the popup, because the wait is for that
    // popup to become the active element. There may be no active element yet, hence the null check
    // before its model is read.
    RunUntil([] {
      const auto shown = Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement();
      return shown && Is<LocationCompletePopupModel>(shown->Model());
    });
    Await(HideElementCommand(Session::Service::Get<IUiService>()->ElementsModule()->ActiveElement()).Execute());
  }
};

// A permanent expedition stored under an older version of its content is closed before the player goes there, with a
// warning; a current, closed or switched-off one is left alone, and so is an event island.
TEST_F(ExpeditionModulesTest, AnExpeditionStoredUnderOlderContentIsClosedAsObsolete) {
  // Version 1 is the current one, so 0 and -1 both count as older, and only a started or idle
  // location_1 is closed. The first row names std::tuple so that the plain braces after it take
  // the same type.
  for (const auto& [uid, state, version, closes] : {std::tuple{"location_1", "started", 0, true},
                                                    {"location_1", "started", -1, true},
                                                    {"location_1", "idle", 0, true},
                                                    {"location_1", "started", 1, false},
                                                    {"location_1", "closed", 0, false},
                                                    {"location_1", "disable", 0, false},
                                                    {"event_1", "started", 0, false},
                                                    {"location_1", "", 0, false}}) {
    // *state reads the first character of a C string, so a state with no text selects the record
    // for town and leaves the profile without one for uid. Doubled braces come out of Format as
    // single ones.
    const std::string record =
        *state ? Format(R"("{}": {{ "state": "{}", "version": {} }})", uid, state, version) : R"("town": {})";
    StartWithState(Format(R"({{ "locations": {{ {} }}, "consumables": {{ "level": 6 }} }})", record));
    EXPECT_EQ(Await(TryCloseObsoleteLocationCommand{uid}.Execute()), closes) << uid << state << version;
    // The model is used only in rows that expect a close; elsewhere there may be no record to
    // find.
    const auto model = Model<ILocationsModel>()->TryGetLocationModel(uid);
    if (closes) {
      EXPECT_EQ(model->GetLocationState(), LocationState::Closed);
      EXPECT_TRUE(WasLogged(Format("Close obsolete location '{}' with '{}' version", uid, version)));
    }
    // Each row starts the game from its own state, so the running game is stopped before the next
    // row begins.
    StopGame();
  }
}

TEST_F(ExpeditionModulesTest, TheCoveStartsFreshAndCompletesOnce) {
  Start();
  const auto module = Make<OnTheCove>("location_1", LocationType::PermanentExpedition);
  ASSERT_TRUE(Await(module->TryStartLocation()));
  const auto model = module->LocationModel();
  EXPECT_EQ(model->MapUid(), "location_1_cove");
  EXPECT_EQ(model->GetLocationState(), LocationState::Idle);
  EXPECT_EQ(model->Version(), 1);

  int completed = 0;
  // Subscribed before the first completion so that both calls are watched; the final count of 1
  // shows that the second publishes nothing.
  const Subscription watch = Message::Location::Completed::Subscribe([&] { ++completed; });
  ASSERT_TRUE(Await(module->TryCompleteLocation()));
  EXPECT_EQ(model->GetLocationState(), LocationState::Completed);
  const DateTime end = model->EndTime();
  // Taken after the completion but before the popup is closed, so the next second shows that
  // waiting alone pays nothing.
  const int before = Count("coin");
  RunFor(1s);
  EXPECT_EQ(Count("coin"), before);  // Owed while the end shows.
  CloseTheEnd();
  RunFor(1s);
  // The first row's coins, raised by the player's inflation.
  const int paid = Count("coin");
  // This is the player's whole count, with the 100 coins from Start in it, and inflation makes the
  // exact sum vary, so only a lower bound is checked.
  EXPECT_GE(paid, 900);

  // Completing it again pays nothing and leaves the close where it was.
  RunFor(2s);
  // Completing a completed location still reports success, so a caller cannot tell from the result
  // whether anything was paid.
  EXPECT_TRUE(Await(module->TryCompleteLocation()));
  RunFor(1s);
  EXPECT_EQ(Count("coin"), paid);
  EXPECT_EQ(model->EndTime(), end);
  EXPECT_EQ(completed, 1);

  module->Release();
}

TEST_F(ExpeditionModulesTest, ACompletedCoveClosesForGoodOnceItsTimeIsUp) {
  Start();
  const auto first = Make<OnTheCove>("location_1", LocationType::PermanentExpedition);
  ASSERT_TRUE(Await(first->TryStartLocation()));
  ASSERT_TRUE(Await(first->TryCompleteLocation()));
  const auto model = first->LocationModel();
  // Each module is released before the next is made for the same location; the model stays usable
  // and shows what the later ones do.
  first->Release();

  // Within its two days it starts again and stays complete.
  const auto within = Make<OnTheCove>("location_1", LocationType::PermanentExpedition);
  EXPECT_TRUE(Await(within->TryStartLocation()));
  EXPECT_EQ(model->GetLocationState(), LocationState::Completed);
  within->Release();

  // Past them, the next start closes it and clears its map.
  model->SetEndTime(ITimeService::Now() - Days(3));
  const auto later = Make<OnTheCove>("location_1", LocationType::PermanentExpedition);
  // False means that the module did not start: the start found the time up and closed the location
  // instead.
  EXPECT_FALSE(Await(later->TryStartLocation()));
  EXPECT_EQ(model->GetLocationState(), LocationState::Closed);
  EXPECT_FALSE(later->IsStarted());
  later->Release();
}

TEST_F(ExpeditionModulesTest, AnIslandRotatesItsMapsAndCompletesOnce) {
  Start();
  const auto module = Make<OnTheIsland>("event_1", LocationType::TemporaryExpedition);
  ASSERT_TRUE(Await(module->TryStartLocation()));
  const auto model = module->LocationModel();
  // The event and its current map have separate states. Changing the map returns the map's state
  // to Idle, while completing the expedition moves the event's state.
  EXPECT_EQ(model->EventState(), LocationState::Started);
  EXPECT_EQ(model->MapUid(), "event_1_driftwood_bay");
  EXPECT_EQ(model->Id(), "event_1_run");

  // Set to Started first, so that the Idle checked below must come from the map change.
  model->SetLocationState(LocationState::Started);
  ASSERT_TRUE(Await(module->TryCloseLocationMap(false)));
  EXPECT_EQ(model->MapUid(), "event_1_coral_shelf");
  EXPECT_EQ(model->Counter(), 1);
  EXPECT_EQ(model->GetLocationState(), LocationState::Idle);
  EXPECT_EQ(model->CharacterPosition(), (Vector2Int{-1, -1}));

  const int coins = Count("coin");
  ASSERT_TRUE(Await(module->TryCompleteLocation()));
  EXPECT_EQ(model->EventState(), LocationState::Completed);
  CloseTheEnd();
  // The payment follows the popup's closing, so the test waits for the coins to rise before it
  // notes the sum.
  RunUntil([&] { return Count("coin") > coins; });
  const int paid = Count("coin");
  EXPECT_TRUE(Await(module->TryCompleteLocation()));
  RunFor(1s);
  EXPECT_EQ(Count("coin"), paid);
  module->Release();
}

TEST_F(ExpeditionModulesTest, TheRotationWrapsRoundItsMaps) {
  Start();
  const auto config = Await(TryLoadLocationConfigCommand<ILocationConfig>("event_2").Execute()).Config;
  ASSERT_TRUE(config);
  // With two maps the counter is taken modulo two: 2 comes back to the first map. For -5 the plain
  // C++ remainder would be -1, which is no index, yet the second map is expected.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "event_2_amber_cliffs"}, {1, "event_2_pine_isle"}, {2, "event_2_amber_cliffs"}, {-5, "event_2_pine_isle"}};
  for (const auto& [counter, uid] : cases)
    EXPECT_EQ(TemporaryExpeditionLocationModule::NextMapUid(*config, counter), uid) << counter;
}

TEST(ExpeditionRulesTest, ACompletedIndividualRunEndsByItsClosingPhase) {
  // A fixed instant keeps the rows independent of the clock, and 20000 days above tick zero leaves
  // room to subtract from it.
  const DateTime now = DateTime::FromTicks(0) + Days(20000);
  const TimeSpan day = Days(1);
  struct Case {
    DateTime End;
    DateTime Expected;
  };
  // The expected end is the earlier of now and End minus one day, held at DateTime::Min(). An end
  // 10 hours ahead gives 14 hours ago; one 30 hours ahead would give 6 hours ahead, so now is
  // taken.
  const std::vector<Case> cases = {
      {now + 10h, now - 14h},              // inside the closing phase: it closes at the run's end, as planned
      {now + 30h, now},                    // before it: a day from now
      {DateTime::Min(), DateTime::Min()},  // a run without an end does not wrap round
      {DateTime::Min() + 2h, DateTime::Min()},
  };
  for (const auto& test : cases)
    EXPECT_EQ(TemporaryExpeditionLocationModule::CompletedEndTime(test.End, now, day), test.Expected);
}

// The game with only its connection, so that the test's map logic is the only one.
class ExpeditionMarkersTest : public NetworkTest {
protected:
  std::optional<LocationType> TypeWith(const Ref<IProvider>& logic) {
    // Connecting comes first, since the logic is registered with the locator of the session in
    // use.
    Connect();
    Session::Service::Locator()->RegisterProvider(logic);
    return LocationUtility::GetCurrentLocationType();
  }
};

// A temporary expedition's logic is an expedition's logic as well: its own marker is asked first.
TEST_F(ExpeditionMarkersTest, ATemporaryExpeditionsLogicIsTakenForOne) {
  EXPECT_EQ(TypeWith(New<TemporaryExpeditionLocationLogicProvider>()), LocationType::TemporaryExpedition);
}

// The opposite case: plain expedition logic must not pass for a temporary one.
TEST_F(ExpeditionMarkersTest, APermanentExpeditionsLogicIsTakenForOne) {
  EXPECT_EQ(TypeWith(New<ExpeditionLocationLogicProvider>()), LocationType::PermanentExpedition);
}

}  // namespace
}  // namespace Tidewell
