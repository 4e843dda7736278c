/*
 * Drives a location item through its states with probe states, actions and conditions that write
 * what happens to them into one shared bench. StartItem builds an item from JSON and enters state
 * "a"; the tests then click, switch states, publish messages or dispose of the item, and compare
 * the log text, which fixes both what ran and in which order. The bench also holds back view
 * loading and keeps the condition gate, so a test can stop a switch halfway or let a waiting item
 * through. The bench is global, so the fixture clears it after each test.
 */
#include "base/async/task_source.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/scene/renderer_controller.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/decorators/lock_state_decorator.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/states/base_state.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/profile/items/location_item_model.h"
#include "tests/support/game_test.h"

namespace Tidewell {
namespace {

// What the probes below have been through, and what they wait for.
struct ProbeBench {
  std::string Log;
  // States wait for this in OnPrepare. Left at its default it holds nothing up; a test that
  // assigns the task of a TaskSource decides itself when loading ends.
  Task<> ViewsLoaded;
  bool IsGateOpen = false;
  std::vector<Ref<IView>> Views;
} Bench;

}  // namespace

struct ProbeStateConfig final : BaseStateConfig {
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;

  STORED(ProbeStateConfig, BaseStateConfig);
};

struct ProbeState final : BaseState<ProbeStateConfig> {
  // The base call comes first because it supplies the view. The view is recorded before the wait
  // and the throw, so views of switches that are cut short or fail are counted too.
  Task<> OnPrepare() override {
    co_await BaseState::OnPrepare();
    Bench.Views.push_back(_view);
    co_await Task(Bench.ViewsLoaded);
    if (StateId() == "broken") throw Error("no roof");
  }

  Task<> OnEnter() override {
    Bench.Log += "+" + StateId() + " ";
    // A click leaves through exit point 0, the one that exit points without an "_exitPointId"
    // belong to.
    CompositeDisposable += _view->ClickEvent().Subscribe(this, [this] { InvokeExit(0); });
    return {};
  }

  void OnExit() override { Bench.Log += "-" + StateId() + " "; }

  void Leave() { InvokeExit(0); }
};

Ref<IState> ProbeStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<ProbeState>(model, item);
}

struct ProbeAction final : BaseAction {
  void OnRun(const Ref<SharedData>&) override {
    // The throw comes before the log entry, so a failing action shows up only among the errors.
    if (_name == "fails") throw Error("jammed");
    Bench.Log += _name + " ";
  }

  std::string _name;

  STORED(ProbeAction, BaseAction, _name);
};

struct GateCondition final : BaseCondition {
  // The gate is read at each check, so a test can open it between two triggers.
  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{Bench.IsGateOpen}; }

  STORED(GateCondition, BaseCondition);
};

// The JSON in the tests names these types in "$type", which is why they are registered.
REGISTER_STORED(ProbeStateConfig);
REGISTER_STORED(ProbeAction);
REGISTER_STORED(GateCondition);

namespace {

class ItemStateMachineTest : public GameTest {
protected:
  ItemStateMachineTest() { StartGame(); }

  ~ItemStateMachineTest() override {
    // The item goes first: leaving its state writes to the log, and after the reset that entry
    // would leak into the next test. A test may have disposed of the item already, so this can be
    // a second Dispose.
    if (Item) Item->Dispose();
    Bench = {};
  }

  // An item in the middle of the screen, with the states "a", "b" and "broken"; `moreOfA` are further fields of "a".
  void StartItem(const std::string& moreOfA = {}) {
    // The pieces leave trailing commas, as in "_stateId": "b",}, which strict JSON does not allow;
    // hence the looser syntax given to the parser below.
    const auto state = [](const std::string& id, const std::string& more) {
      return R"({"$type": "ProbeStateConfig", "_viewReference": "Views/bench", "_stateId": ")" + id + "\"," + more +
             "},";
    };
    const std::string config = R"({"$type": "LocationItemConfig", "_stateConfigs": [)" + state("a", moreOfA) +
                               state("b", "") + state("broken", "") + "]}";
    const auto model = New<LocationItemModel>(9000u);
    model->SetState("a");
    model->SetAxialPosition({24, 24});
    Item = New<LocationItem>(Cast<BaseLocationItemConfig>(
                                 LoadStored(Json::Parse(config, Json::Syntax::WithComments), "probe", Assets::Links())),
                             model);
    // Decorators are prepared before the state, so that "a" can start out wrapped in one. The view
    // can be initialized only after Prepare and has to be ready before Enter.
    Item->PrepareDecorators();
    Await(Item->Prepare());
    Cast<IInitializable>(View())->Initialize();
    Await(Item->Enter());
  }

  // Looked up anew at each call, since a switch replaces the view.
  Ref<IView> View() const { return Item->ActiveState()->View(); }
  void Click() { Await(PerformClickCommand{View(), true}.Execute()); }
  static std::string TakeLog() { return std::exchange(Bench.Log, {}); }

  int ViewsOnTheMap() {
    // A few frames pass first, so that views being destroyed are gone before the count.
    Step(5);
    return static_cast<int>(std::ranges::count_if(Bench.Views, [](const auto& view) { return Alive(view); }));
  }

  Ref<ILocationItem> Item;
};

TEST_F(ItemStateMachineTest, TheOldStateStaysUntilTheNextIsReadyAndTwoRequestsEnterItOnce) {
  StartItem();
  const TaskSource<> loading;
  Bench.ViewsLoaded = loading.GetTask();
  const auto switched = Message::LocationItem::State::Switched::Subscribe(
      [](const auto& message) { Bench.Log += message.OldState + ">" + message.State + " "; });
  const Task<> first = Item->SwitchState("b");
  const Task<> second = Item->SwitchState("b");
  Step(5);
  // State "b" is still waiting for its view, so "a" has not been left.
  EXPECT_EQ(TakeLog(), "+a ");

  loading.Complete();
  Await(second);
  EXPECT_TRUE(first.IsSucceeded());
  // The order is leave, enter, then tell. One "+b" for two requests shows that they shared one
  // switch.
  EXPECT_EQ(TakeLog(), "-a +b a>b ");

  // A switch to the current state is not skipped: it leaves and enters again with a fresh view,
  // and the old view goes.
  Await(Item->SwitchState("b"));
  EXPECT_EQ(TakeLog(), "-b +b b>b ");
  EXPECT_EQ(ViewsOnTheMap(), 1);
}

TEST_F(ItemStateMachineTest, AnItemRemovedDuringASwitchLeavesNoView) {
  StartItem();
  const TaskSource<> loading;
  Bench.ViewsLoaded = loading.GetTask();
  const Task<> switching = Item->SwitchState("b");
  Step(5);
  Item->Dispose();
  loading.Complete();
  Await(switching);
  // The "-a" comes from Dispose. Once loading completes, the switch ends without an error, never
  // enters "b", and the view it had made is removed.
  EXPECT_EQ(TakeLog(), "+a -a ");
  EXPECT_EQ(ViewsOnTheMap(), 0);
}

TEST_F(ItemStateMachineTest, AFailedSwitchKeepsTheOldStateAndAnUnknownIdIsTheFirst) {
  StartItem();
  // The failure is reported as an error and not thrown to whoever awaits the switch. The one view
  // left is that of "a"; the broken state's view is gone.
  Await(Item->SwitchState("broken"));
  EXPECT_EQ(TakeErrors("LocationItemFsm.SwitchState : no roof"), 1);
  EXPECT_EQ(TakeLog(), "+a ");
  EXPECT_EQ(ViewsOnTheMap(), 1);

  // An unknown id falls back to the first configured state, here "a", which is also the current
  // one and so is left and entered again.
  Await(Item->SwitchState("unknown"));
  EXPECT_EQ(TakeErrors("by id unknown"), 1);
  EXPECT_EQ(TakeLog(), "-a +a ");
}

TEST_F(ItemStateMachineTest, AFailingExitActionDoesNotStopTheNext) {
  StartItem(R"("_exitPoints": [{"_action": {"$type": "ProbeAction", "_name": "fails"}},
                               {"_exitPointId": 1, "_action": {"$type": "ProbeAction", "_name": "other"}},
                               {"_action": {"$type": "ProbeAction", "_name": "next"}}])");
  // The click runs the points with id 0 in turn: "fails" throws, "next" still runs, and "other" is
  // passed over because its id is 1.
  Click();
  EXPECT_EQ(TakeLog(), "+a next ");
  EXPECT_EQ(TakeErrors("jammed"), 1);
}

TEST_F(ItemStateMachineTest, AStateThatOutlivesItsItemStillRunsEachExitPoint) {
  StartItem(R"("_exitPoints": [{"_action": {"$type": "ProbeAction", "_name": "fails"}},
                               {"_action": {"$type": "ProbeAction", "_name": "next"}}])");
  // This reference keeps the state alive after the item is gone, so that it can be made to exit
  // without a parent.
  const auto state = Cast<ProbeState>(Item->RawState());
  Item->Dispose();
  Item = nullptr;
  TakeLog();
  EXPECT_FALSE(state->Parent());

  EXPECT_NO_THROW(state->Leave());
  EXPECT_EQ(TakeLog(), "next ");
  // Without an item the sorting of the exit points fails too, yet both are still run, and the
  // messages show '-' in place of a name.
  EXPECT_EQ(TakeErrors("'-' sorting failed"), 1);
  EXPECT_EQ(TakeErrors("'-' exit point '0' failed: jammed"), 1);
}

TEST_F(ItemStateMachineTest, AFadedViewTakesNoTapsAndTheNextViewIsFadedToo) {
  StartItem(R"("_exitPoints": [{"_action": {"$type": "ProbeAction", "_name": "tapped"}}])");
  // Just under full visibility already counts as faded: the click logs no "tapped".
  Item->SetVisibleAlpha(0.99f);
  Click();
  Await(Item->SwitchState("b"));
  EXPECT_EQ(TakeLog(), "+a -a +b ");
  EXPECT_FALSE(View()->Colliders().at(0)->IsEnabled());
  EXPECT_EQ(View()->GetPivot(PivotType::Pointer)->GetPivotType(), PivotType::Top);
  EXPECT_EQ(View()->GetPivot(PivotType::Bottom), View());
}

TEST_F(ItemStateMachineTest, AWaitingItemStaysHiddenUntilATriggerFindsItsConditionsMet) {
  StartItem(R"("_decoratorConfigs": [{"$type": "WaitTriggersDecoratorConfig", "_hideView": true,
      "_checkConditionsTriggers": [{"$type": "LevelIncreasedTrigger"}], "_decorateConditions": [{"$type": "GateCondition"}],
      "_viewCustomActions": [{"$type": "ProbeAction", "_name": "waits"}],
      "_viewClickActions": [{"$type": "ProbeAction", "_name": "notYet"}]}])");
  const auto renderers = View()->GetRendererController();
  // An outside request to show the view does not win over the decorator while the item waits.
  renderers->SetVisible(true);
  Click();
  Message::UserLevel::Increased::Publish(Message::UserLevel::Increased{});
  EXPECT_FALSE(renderers->Visible());
  // There is no "+a" yet: the decorator's own actions run in place of the state's entry, and the
  // trigger changes nothing while the gate is shut.
  EXPECT_EQ(TakeLog(), "waits notYet ");

  Bench.IsGateOpen = true;
  Message::UserLevel::Increased::Publish(Message::UserLevel::Increased{});
  Click();
  EXPECT_TRUE(renderers->Visible());
  EXPECT_EQ(TakeLog(), "+a ");
}

TEST_F(ItemStateMachineTest, AnItemWaitingForActionRunsThemAtEachTriggerOnceItsConditionsHold) {
  const std::string waiting = R"("_decoratorConfigs": [{"$type": "WaitTriggersForActionDecoratorConfig",
      "_triggers": [{"$type": "LevelIncreasedTrigger"}], "_conditions": [{"$type": "GateCondition"}],
      "_actions": [{"$type": "ProbeAction", "_name": "act"}], "_useViewClickActions": true,
      "_viewClickActions": [{"$type": "ProbeAction", "_name": "notYet"}]}])";
  StartItem(waiting);
  Message::UserLevel::Increased::Publish(Message::UserLevel::Increased{});
  Click();
  EXPECT_EQ(TakeLog(), "notYet ");

  Bench.IsGateOpen = true;
  for (int firing = 0; firing < 2; ++firing) Message::UserLevel::Increased::Publish(Message::UserLevel::Increased{});
  Click();
  // Each of the two triggers runs the action, and the item goes on waiting afterwards, so the
  // click still gets "notYet".
  EXPECT_EQ(TakeLog(), "act act notYet ");

  // StartItem overwrites Item, and the destructor disposes only of the last one.
  Item->Dispose();
  StartItem(waiting);
  Message::UserLevel::Increased::Publish(Message::UserLevel::Increased{});
  // With the gate open from the start, the new item enters "a" directly, and the trigger no longer
  // runs "act".
  EXPECT_EQ(TakeLog(), "+a ");
}

TEST_F(ItemStateMachineTest, ALockLastsUntilItsParentIsRemovedAndTheStateThenWorksAgain) {
  StartItem(R"("_exitPoints": [{"_action": {"$type": "ProbeAction", "_name": "tapped"}}])");
  // The lock names 9000 as its parent, which is the id of this very item's model, so the removal
  // message published below for that model lifts it.
  Await(Item->DecorateState(New<LockStateDecoratorConfig>(9000u)));
  EXPECT_FALSE(View()->GetInputListener()->Clickable());
  EXPECT_TRUE(Is<ProbeState>(Item->RawState()));

  Message::LocationItem::Removed::Publish(std::vector<Message::LocationItem::Removed::Item>{{Item->Model(), Item}});
  EXPECT_TRUE(View()->GetInputListener()->Clickable());
  EXPECT_FALSE(View()->GetInputListener()->Holdable());
  Click();
  // Locking leaves "a" and unlocking enters it again, which restores its click subscription; the
  // tap then reaches the exit point.
  EXPECT_EQ(TakeLog(), "+a -a +a tapped ");
}

}  // namespace
}  // namespace Tidewell
