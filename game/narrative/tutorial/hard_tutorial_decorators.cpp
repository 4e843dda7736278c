#include "game/narrative/tutorial/hard_tutorial_decorators.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/async/scope_guard.h"
#include "base/stored/stored_copier.h"
#include "engine/loop/engine.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/session/session.h"
#include "game/economy/fields/player_field_state_decorator.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/user_level_messages.h"
#include "game/economy/tools/tool.h"
#include "game/location/config/location_config.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location/input/pointer/input_listener.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/decorators/state_decorator_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/views/view.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/narrative/quests/i_quest.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/narrative/quests/quest_utility.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

namespace {

// The quests that the town holds, read once for a choice: each quest update asks every hold of the town, and they all
// ask about the same few quests. A quest that it does not hold has never started, so it is neither started nor done,
// and its definition need not be looked up for that.
class HeldQuests {
public:
  HeldQuests() {
    if (const auto quests = Session::Service::TryGet<IQuestsService>()) _quests = quests->Quests();
  }

  bool QuestCompleted(const std::string& questUid) const {
    const auto state = Of(questUid);
    return state && QuestStateExtensions::IsCompleted(*state);
  }

  // Started and nothing else: done is not started.
  bool QuestStared(const std::string& questUid) const { return Of(questUid) == QuestState::Started; }

private:
  std::optional<QuestState> Of(const std::string& questUid) const {
    for (const auto& quest : _quests)
      if (quest && quest->Uid() == questUid) return quest->CurrentState();
    return std::nullopt;
  }

  std::vector<Ref<IQuest>> _quests;
};

// A hold that chooses its mode again once the frame is over.
class IChoosesAgain : public virtual Object {
public:
  virtual void ChooseAgain(uint64_t turn) = 0;
};

// The holds that asked to choose again, all waiting for the next frame together: a town may hold hundreds of items
// for the lesson, and each quest update asks every one of them.
class PendingChoices final : public EngineModule {
public:
  void Stop() override { _state->Holds.clear(); }

  void Add(const Ref<IChoosesAgain>& hold, uint64_t turn) {
    _state->Holds.push_back({hold, turn});
    if (!std::exchange(_state->IsWaiting, true)) RunNextFrame(_state).Forget();
  }

private:
  struct Pending {
    Weak<IChoosesAgain> Hold;
    uint64_t Turn;
  };

  struct State {
    std::vector<Pending> Holds;
    bool IsWaiting = false;
    uint64_t Runs = 0;
  };

  static Task<> RunNextFrame(std::shared_ptr<State> state) {
    // The end of a session ends the wait: whatever was asked for then is dropped with it. A wait that has come to its
    // end leaves alone the next one, which its holds may have begun.
    const uint64_t run = ++state->Runs;
    const ScopeGuard cancelled([state, run] {
      if (state->Runs != run || !state->IsWaiting) return;
      state->IsWaiting = false;
      state->Holds.clear();
    });
    co_await NextFrame();
    state->IsWaiting = false;
    for (const auto& [hold, turn] : std::exchange(state->Holds, {}))
      if (const auto alive = hold.Lock()) alive->ChooseAgain(turn);
  }

  std::shared_ptr<State> _state = std::make_shared<State>();
};

// What both kinds share: two modes, the item's own state or a stand-in that only shows it, chosen anew on each quest
// update, level-up and transition. The new mode is recorded before anything is entered, so that an evaluation that
// starts while another waits never enters a state twice, nor attaches the click twice.
template <class TConfig>
class TutorialHoldDecorator : public BaseStateDecorator<TConfig>, public IChoosesAgain {
protected:
  using Base = BaseStateDecorator<TConfig>;

  virtual Ref<IStateDecorator> CreateBlockingDecorator() const = 0;
  virtual Task<> TryComplete() = 0;
  virtual void SubscribeMore(Subscriptions& subscriptions) { (void)subscriptions; }

  Task<> Enter() override {
    _blockingDecorator = CreateBlockingDecorator();
    if (_blockingDecorator)
      _blockingDecorator->Initialize(this->DecoratedState(), New<StateDecoratorConfig>(), nullptr);
    SetViewDraggable(false);
    _compositeDisposable += Message::Quest::Updated::Subscribe(this, [this] { ScheduleTryComplete(); }, 0);
    _compositeDisposable += Message::Location::Transition::Subscribe(this, [this] { ScheduleTryComplete(); }, 0);
    _compositeDisposable += Message::UserLevel::Increased::Subscribe(
        this,
        [this](const Message::UserLevel::Increased& message) {
          _userLevel = message.Level;
          ScheduleTryComplete();
        },
        0);
    SubscribeMore(_compositeDisposable);
    _isEntered = true;
    _isScheduled = false;
    ++_turn;
    _userLevel = CurrentUserLevel();
    if (CanTryComplete()) co_await TryComplete();
  }

  // The quests of the location on screen can be asked about only once their provider has read them.
  static bool CanTryComplete() { return QuestUtility::AreLocationQuestsReady(); }

  void Exit() override {
    _compositeDisposable.Clear();
    _isEntered = false;
    _isScheduled = false;
    ++_turn;
    if (_isBlocked == true) {
      if (_blockingDecorator) _blockingDecorator->Exit();
      _click.Reset();
    } else if (_isBlocked == false) {
      this->DecoratedState()->Exit();
    }
    _isBlocked.reset();
    SetViewDraggable(true);
  }

  // A quest often moves inside the item's own work, such as a harvest that pays: the mode changes in the next frame,
  // once that work is done, so that a state is never left halfway through it.
  void ScheduleTryComplete() {
    if (_isScheduled) return;
    _isScheduled = true;
    Engine::Module<PendingChoices>().Add(Ref<IChoosesAgain>(this), _turn);
  }

  // A request made before the hold was left, or entered again, is not this turn's.
  void ChooseAgain(uint64_t turn) override {
    if (turn != _turn) return;
    _isScheduled = false;
    if (_isEntered) TryComplete().Forget();
  }

  Task<> Block() {
    if (_isBlocked == true) co_return;
    const bool wasUnblocked = _isBlocked == false;
    _isBlocked = true;
    if (wasUnblocked) this->DecoratedState()->Exit();
    if (_blockingDecorator) co_await _blockingDecorator->Enter();
    if (_isBlocked == true && !_click && this->View())
      _click = this->View()->ClickEvent().Subscribe(this, &TutorialHoldDecorator::OnClick);
  }

  Task<> UnBlock() {
    if (_isBlocked == false) co_return;
    const bool wasBlocked = _isBlocked == true;
    _isBlocked = false;
    if (wasBlocked) {
      _click.Reset();
      if (_blockingDecorator) _blockingDecorator->Exit();
    }
    co_await this->DecoratedState()->Enter();
    SetViewDraggable(false);
  }

  void Remove() { this->RemoveDecorator(); }

  void SetViewDraggable(bool draggable) const {
    const auto view = this->View();
    if (const auto listener = view ? view->GetInputListener() : nullptr) listener->SetDraggable(draggable);
  }

  void OnClick() {
    const auto& actions = this->ConcreteConfig->ViewClickActions();
    if (actions.empty()) return;
    const auto shared = New<SharedData>();
    shared->SetValue(ILocationItem::SharedDataKey, this->Parent());
    // Each click runs copies: the config's own actions would keep the item, and with it this decorator, alive.
    for (const auto& configured : actions) {
      if (!configured) continue;
      const auto action = DeepCopy(configured);
      action->SetSharedData(shared);
      action->Initialize();
      action->Run();
    }
  }

  int _userLevel = 0;
  std::optional<bool> _isBlocked;

private:
  bool _isEntered = false;
  bool _isScheduled = false;
  uint64_t _turn = 0;
  Ref<IStateDecorator> _blockingDecorator;
  Subscriptions _compositeDisposable;
  Subscription _click;
};

class HardTutorialDecorator final : public TutorialHoldDecorator<HardTutorialDecoratorConfig> {
  Ref<IStateDecorator> CreateBlockingDecorator() const override {
    const auto& creator = ConcreteConfig->BlockingDecorator();
    return creator ? creator->CreateStateDecorator() : nullptr;
  }

  Task<> TryComplete() override {
    if (_userLevel >= ConcreteConfig->UndecoratingLevel()) co_return Remove();
    const HeldQuests quests;
    if (quests.QuestCompleted(ConcreteConfig->UndecoratingQuestUid())) co_return Remove();
    if (quests.QuestStared(ConcreteConfig->UnblockingQuestUid()))
      co_await UnBlock();
    else
      co_await Block();
  }
};

class FieldHardTutorialDecorator final : public TutorialHoldDecorator<FieldHardTutorialDecoratorConfig> {
  Ref<IStateDecorator> CreateBlockingDecorator() const override { return New<PlayerFieldStateDecorator>(); }

  void SubscribeMore(Subscriptions& subscriptions) override {
    // A sowing need not change anything that the lesson's quest stores, and then no quest update comes: the field's
    // own start chooses again, so that a field sown while sowing is taught rests at once.
    subscriptions += Message::Contract::Started::Subscribe(
        this,
        [this](const Message::Contract::Started& message) {
          if (IsThisField(message.LocationItemModel)) ScheduleTryComplete();
        },
        0);
    subscriptions += Message::Ui::BubbleSlot::Clicked::Subscribe(
        this,
        [this](const Message::Ui::BubbleSlot::Clicked& message) {
          if (IsThisField(message.LocationItemModel)) SelectNextField(false, false);
        },
        0);
    subscriptions += Message::Contract::Collected::Subscribe(
        this,
        [this](const Message::Contract::Collected& message) {
          if (IsThisField(message.LocationItemModel)) SelectNextField(false, true);
        },
        0);
    subscriptions += Message::Contract::SpeedUpCompleted::Subscribe(
        this,
        [this](const Message::Contract::SpeedUpCompleted& message) {
          if (IsThisField(message.LocationItemModel)) SelectNextField(true, false);
        },
        0);
  }

  bool IsThisField(const Ref<ILocationItemModel>& model) const {
    return model && Parent() && Parent()->Model() && model->ItemId() == Parent()->Model()->ItemId();
  }

  // The record's own contract, which the field changes in place: a copy would never move on.
  bool CurrentContractIsEmpty() {
    if (!_contract && Parent() && Parent()->Model() && !Parent()->Model()->Contracts().empty())
      _contract = Parent()->Model()->Contracts().front();
    return !_contract || _contract->IsEmpty();
  }

  Task<> TryComplete() override {
    const auto& config = *ConcreteConfig;
    if (_userLevel >= config.UndecoratingLevel()) co_return Remove();
    const HeldQuests quests;
    if (quests.QuestCompleted(config.UnblockingAllQuestUid())) co_return Remove();
    if (quests.QuestCompleted(config.UnblockingCollectingQuestUid())) {
      if (CurrentContractIsEmpty())
        co_await Block();
      else
        co_await UnBlock();
      co_return;
    }
    if (quests.QuestCompleted(config.UnblockingSeedingQuestUid())) co_return co_await Block();
    if (CurrentContractIsEmpty())
      co_await UnBlock();
    else
      co_await Block();
  }

  // Not while a sickle or a seed is being dragged: the sweep leads on by itself, and a camera that moved to the next
  // field would slide the fields away under the finger. The camera brings the next field into sight the shortest way,
  // and stays where it already stands in sight: the fields would move under the cursor at every tap otherwise.
  void SelectNextField(bool processing, bool complete) const {
    const auto items = Session::Provider::TryGet<ILocationItemsProvider>();
    if (!items || !Scene::FindAll<Tool>().empty()) return;
    for (const auto& item : items->GetLocationItems()) {
      const auto decorator = item ? As<FieldHardTutorialDecorator>(item->ActiveState()) : nullptr;
      if (!decorator || decorator.Get() == this || !item->Model()) continue;
      const auto& contracts = item->Model()->Contracts();
      if (std::ranges::none_of(contracts, [&](const Ref<Contract>& contract) {
            return contract && contract->Processing == processing && contract->Complete == complete;
          }))
        continue;
      const auto view = decorator->View();
      if (view && view->GetInputListener()) {
        PerformClickCommand{.View = view}.Execute().Forget();
        BringIntoSight(*view);
      }
      return;
    }
  }

  static void BringIntoSight(const IView& view) {
    if (const auto outline = TapOutline(view)) Message::Camera::Position::FocusToRect::Publish({.WorldRect = *outline});
  }

  Ref<Contract> _contract;
};

}  // namespace

REGISTER_STORED(HardTutorialDecoratorConfig);
REGISTER_STORED(FieldHardTutorialDecoratorConfig);

Ref<IState> HardTutorialDecoratorConfig::Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) {
  return MakeDecorator<HardTutorialDecorator>(std::move(state), this, std::move(removeDecorator));
}

Ref<IState> FieldHardTutorialDecoratorConfig::Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) {
  return MakeDecorator<FieldHardTutorialDecorator>(std::move(state), this, std::move(removeDecorator));
}

}  // namespace Tidewell
