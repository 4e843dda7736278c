/*
 * Moves an item between its states, with one active at a time, possibly wrapped in decorators. A
 * switch creates and decorates the new state, prepares it while the old one stays active, and only
 * then exits and disposes the old one and enters the new. Sorting is blocked meanwhile. Loading
 * can overlap with further switches or with Dispose, so the code checks again after waiting.
 */
#include "game/location_items/item/location_item_fsm.h"

#include "base/async/scope_guard.h"
#include "base/async/task_source.h"
#include "base/text/format.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/lifetime/initializable.h"
#include "game/core/log/log.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/sorting/renderable_components_controller.h"
#include "game/location/sorting/sortable_component.h"
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/decorators/state_decorator.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/views/view.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

LocationItemFsm::LocationItemFsm(std::vector<Ref<BaseStateConfig>> stateConfigs, Ref<IDecoratorConfig> defaultDecorator,
                                 const Ref<ILocationItem>& locationItem, Ref<ILocationItemModel> model)
    : _stateConfigs(std::move(stateConfigs)),
      _defaultDecorator(std::move(defaultDecorator)),
      _locationItem(locationItem),
      _model(std::move(model)) {}

void LocationItemFsm::Prepare(const std::string& stateId) {
  if (auto state = CreateState(stateId)) _activeState = std::move(state);
}

void LocationItemFsm::PrepareDecorators(const std::string& stateId) {
  // The null check also covers Decorated, which uses the state's config without a check of its
  // own.
  if (_activeState) _activeState = Decorated(_activeState, stateId);
}

Task<> LocationItemFsm::Start() {
  if (!_activeState) throw NotFoundError("Not found state to " + _model->Uid());
  // The extra Ref keeps this state alive during the wait, even if _activeState is replaced.
  co_await Ref(_activeState)->Prepare();
}

Task<> LocationItemFsm::Enter() { return _isDisposed ? Task<>() : Ref(_activeState)->Enter(); }

Task<> LocationItemFsm::SwitchState(std::string newStateId) {
  if (_isDisposed) co_return;
  const bool isRestart = _activeState && _activeState->StateId() == newStateId;
  // A second request for the state that is already loading waits for the first one and builds
  // nothing. A request for the active state's own id is a restart and always builds a new state.
  if (_preparing && _preparing->StateId == newStateId && !isRestart) co_return co_await Task(_preparing->Done);

  const TaskSource<> done;
  RenderableComponentsController::BlockSorting();
  // Runs on success, failure and cancellation alike, so sorting is unblocked and the callers
  // waiting on `done` wake up in each case. On the normal path this comes after the next frame.
  const ScopeGuard finish([&] {
    RenderableComponentsController::UnblockSorting();
    done.Complete();
  });
  try {
    co_await Switch(newStateId, done.GetTask());
  } catch (const CancelledError&) {
    // Cancellation goes on to the caller; other standard exceptions end in the log.
    throw;
  } catch (const std::exception& error) {
    Log::Error(Format("LocationItemFsm.SwitchState : {}", error.what()));
  }
  co_await NextFrame();
}

Task<> LocationItemFsm::Switch(std::string newStateId, Task<> done) {
  const Ref<IState> created = CreateState(newStateId);
  // Decorators are looked up by the id of the state really created: an unknown id falls back to
  // the first config, whose decorators then apply.
  const Ref<IState> state = Decorated(created, created->StateId());
  // Until it is dismissed, a failed preparation or a disposed machine also disposes the new state.
  ScopeGuard discard([&] { state->Dispose(); });
  {
    _preparing = {newStateId, done, state};
    const ScopeGuard prepared([&] {
      // A later switch may have put its own entry here. If A is loading when B is requested, A's
      // end must leave B's entry in place.
      if (_preparing && _preparing->State == state) _preparing.reset();
    });
    co_await state->Prepare();
  }
  if (_isDisposed) co_return;
  discard.Dismiss();
  co_await ReplaceActiveState(state, newStateId);
}

Task<> LocationItemFsm::ReplaceActiveState(Ref<IState> state, std::string newStateId) {
  const Ref<IState> previous = _activeState;
  // Copied now, since the message goes out after the old state is disposed.
  const std::string previousStateId = previous->StateId();
  previous->Exit();
  previous->Dispose();

  // Set before Initialize and Enter, so code that asks for the active state during them gets the
  // new one.
  _activeState = state;
  if (const auto view = As<IInitializable>(state->View())) view->Initialize();
  co_await state->Enter();
  Message::LocationItem::State::Switched::Publish(_model, newStateId, previousStateId);
}

Task<> LocationItemFsm::DecorateState(Ref<IDecoratorConfig> decoratorConfig) {
  if (!decoratorConfig || _isDisposed) co_return;
  const Ref<IState> previous = _activeState;
  const Ref<IState> decorated = DecoratedBy(decoratorConfig, previous);
  if (!decorated) co_return;
  // Exited but not disposed, because it lives on inside the decorator and is entered again when
  // that is removed.
  previous->Exit();
  _activeState = decorated;
  co_await decorated->Enter();
}

void LocationItemFsm::UpdateSorting() const {
  const auto view = _activeState->View();
  if (!Alive(view)) return;
  const auto& sorter = RenderableComponentsController::Default();
  for (const auto& sortable : view->GameObject()->GetComponentsInChildren<SortableComponent>(Inactive::Include)) {
    sorter->Unregister(sortable);
    sorter->Register(sortable);
  }
}

void LocationItemFsm::Dispose() {
  // The flag is set before Exit, so a switch requested from there returns at once, and a second
  // Dispose does nothing.
  if (std::exchange(_isDisposed, true)) return;
  if (const Ref<IState> state = _activeState) {
    state->Exit();
    state->Dispose();
  }
  _stateConfigs.clear();
}

Ref<BaseStateConfig> LocationItemFsm::FindStateConfig(const std::string& stateId) const {
  return Find(_stateConfigs, [&](const auto& config) { return config->StateId() == stateId; });
}

Ref<BaseStateConfig> LocationItemFsm::GetStateContainer(const std::string& stateId) const {
  if (auto config = FindStateConfig(stateId)) return config;
  const std::string error = Format("Not found state in item config {} by id {}", _model->Uid(), stateId);
  Message::Location::Migration::ErrorOccured::Publish(error);
  Log::Error(error);
  return _stateConfigs.empty() ? nullptr : _stateConfigs.front();
}

Ref<IState> LocationItemFsm::CreateState(const std::string& stateId) const {
  if (const auto config = GetStateContainer(stateId)) return config->CreateState(_model, _locationItem.Lock());
  Log::Error(Format("Critical Error. Not found state container in item: {} by state {}", _model->Uid(), stateId));
  return nullptr;
}

Ref<IState> LocationItemFsm::Decorated(Ref<IState> state, const std::string& stateId) {
  std::vector<Ref<IDecoratorConfig>> configs = GetStateContainer(stateId)->DecoratorConfigs();
  // Added last, so it ends up outermost: state S with decorators D1 and D2 and default V becomes
  // V(D2(D1(S))).
  if (_defaultDecorator) configs.push_back(_defaultDecorator);
  for (const auto& config : configs)
    if (auto decorated = DecoratedBy(config, state)) state = std::move(decorated);
  return state;
}

Ref<IState> LocationItemFsm::DecoratedBy(const Ref<IDecoratorConfig>& config, const Ref<IState>& state) {
  return config->Decorate(state, Bind(this, &LocationItemFsm::OnRemoveDecorator));
}

Task<> LocationItemFsm::OnRemoveDecorator(Ref<IStateDecorator> decorator) {
  if (_isDisposed) co_return;
  // Only the outermost decorator can be taken off; removing an inner one would also drop the
  // layers around it.
  if (decorator != _activeState) co_return Log::Error("Critical decorator logic! Check");
  const Ref<IState> state = decorator->DecoratedState();
  decorator->Exit();
  _activeState = state;
  co_await state->Enter();
}

}  // namespace Tidewell
