/*
 * Keeps a state from being entered while conditions do not hold, and reacts to triggers and clicks
 * meanwhile. Enter sets up the wait and checks the conditions; if they hold, the decorator asks to
 * be removed and the state machine enters the state below. A later trigger checks again, and then
 * either removes the decorator or runs actions, depending on the class. Checks can be suspended
 * while Exit runs, so _isWaiting tells them whether their result still counts.
 */
#include "game/location_items/decorators/wait_triggers_decorators.h"

#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/core/scene/renderer_controller.h"
#include "game/location_items/item/item_actions.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/views/view.h"

namespace Tidewell {
namespace {

// Waits from Enter to Exit, on a copy of its config that is all its own.
template <class TConfig>
class WaitingDecorator : public BaseStateDecorator<TConfig> {
public:
  // Does not pass Exit on, because the state below has not been entered. Clearing the
  // subscriptions also releases the triggers.
  void Exit() override {
    _isWaiting = false;
    _whileWaiting.Clear();
  }

  // Actions that have run hold the item, which holds this decorator.
  void Dispose() override {
    this->ConcreteConfig = nullptr;
    StateDecorator::Dispose();
  }

protected:
  virtual Task<> OnTrigger() = 0;

  void StartWaiting(Triggers triggers) {
    // Set before the triggers start and before the first check, as OnTrigger and CheckConditions
    // both take a false flag to mean that the wait is over.
    _isWaiting = true;
    _whileWaiting += Subscription::OnEnd([triggers] { NodeExtensions::Release(triggers); });
    TriggerExtensions::Initialize(triggers, nullptr, Bind(this, &WaitingDecorator::OnTrigger));
  }

  void RunOnClick(Actions actions) {
    _whileWaiting +=
        this->View()->ClickEvent().Subscribe(this, [this, actions] { RunItemActions(actions, this->Parent()); });
  }

  // False also when the wait has ended meanwhile.
  Task<bool> CheckConditions(Conditions conditions) {
    // Stops at the first condition that fails. An empty list holds, so a decorator without
    // conditions is removed on entry.
    for (const auto& condition : conditions)
      if (!(co_await condition->Check(true)).Result) co_return false;
    co_return _isWaiting;
  }

  Subscriptions _whileWaiting;
  bool _isWaiting = false;
};

class WaitTriggersStateDecorator final : public WaitingDecorator<WaitTriggersDecoratorConfig> {
  Task<> Enter() override {
    // This reference keeps the config alive across the wait below, even if Dispose clears
    // ConcreteConfig meanwhile.
    const auto config = ConcreteConfig;
    RunOnClick(config->ViewClickActions());
    if (config->HideView()) KeepViewHidden();
    StartWaiting(config->CheckConditionsTriggers());

    // A false answer has two meanings, so the flag is read again: still waiting means that the
    // conditions failed, otherwise Exit has come and nothing may run.
    if (co_await CheckConditions(config->DecorateConditions()))
      RemoveDecorator();
    else if (_isWaiting)
      RunItemActions(config->ViewCustomActions(), Parent());
  }

  void Exit() override {
    // Goes first, so that the handler that hides the view again is gone before the view is shown.
    // The exchange makes a second Exit leave the view alone.
    WaitingDecorator::Exit();
    if (const auto renderers = std::exchange(_hiddenRenderers, nullptr)) renderers->SetVisible(true);
  }

  Task<> OnTrigger() override {
    // The flag is tested before ConcreteConfig is used, which is null after Dispose.
    if (_isWaiting && co_await CheckConditions(ConcreteConfig->DecorateConditions())) RemoveDecorator();
  }

  // Culling uses the same switch, and would show the view when it scrolls onto the screen.
  void KeepViewHidden() {
    _hiddenRenderers = View()->GetRendererController();
    _hiddenRenderers->SetVisible(false);
    _whileWaiting +=
        _hiddenRenderers->VisibleChangedEvent().Subscribe(this, [this](const auto& renderers, bool isVisible) {
          // Answers only a change to visible, so its own hiding does not set it off again.
          if (isVisible && _isWaiting) renderers->SetVisible(false);
        });
  }

  Ref<IRendererController> _hiddenRenderers;
};

// The conditions can remove this decorator only at entry. Once waiting, a trigger that finds them
// true runs the actions and the wait goes on, so the next trigger can run them again.
class WaitTriggerForActionStateDecorator final : public WaitingDecorator<WaitTriggersForActionDecoratorConfig> {
  Task<> Enter() override {
    const auto config = ConcreteConfig;
    if (config->UseViewClickActions()) RunOnClick(config->ViewClickActions());
    // Each Enter starts duplicates and Exit releases those, so the config's own triggers are not
    // the ones started.
    StartWaiting(TriggerExtensions::Duplicate(config->GetTriggers()));
    if (co_await CheckConditions(config->GetConditions())) RemoveDecorator();
  }

  Task<> OnTrigger() override {
    if (!_isWaiting || !co_await CheckConditions(ConcreteConfig->GetConditions())) co_return;
    const auto item = Parent();
    Log::Info(Format("ILocationItem {} {} WaitTriggersForActionDecoratorConfig.RunActions", item->Uid(),
                     item->ActiveState()->StateId()));
    RunItemActions(ConcreteConfig->GetActions(), item);
  }
};

}  // namespace

REGISTER_STORED(WaitTriggersDecoratorConfig);
REGISTER_STORED(WaitTriggersForActionDecoratorConfig);

Ref<IState> WaitTriggersDecoratorConfig::Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) {
  // The copy gives each decorator its own triggers, so that when one leaves and releases them,
  // another made from the same config goes on waiting.
  return MakeDecorator<WaitTriggersStateDecorator>(std::move(state), DeepCopy(Ref(this)), std::move(removeDecorator));
}

Ref<IState> WaitTriggersForActionDecoratorConfig::Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) {
  return MakeDecorator<WaitTriggerForActionStateDecorator>(std::move(state), DeepCopy(Ref(this)),
                                                           std::move(removeDecorator));
}

}  // namespace Tidewell
