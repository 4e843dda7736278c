#pragma once

#include "game/location_items/decorators/state_decorator.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

// Holds a state back until its conditions hold. They are checked at entry, and whenever a trigger fires.
class WaitTriggersDecoratorConfig final : public IDecoratorConfig {
public:
  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override;

  bool HideView() const { return _hideView; }
  const Triggers& CheckConditionsTriggers() const { return _checkConditionsTriggers; }
  const Actions& ViewClickActions() const { return _viewClickActions; }
  const Actions& ViewCustomActions() const { return _viewCustomActions; }
  const Conditions& DecorateConditions() const { return _decorateConditions; }

private:
  bool _hideView = false;
  Triggers _checkConditionsTriggers;
  Actions _viewClickActions;
  Actions _viewCustomActions;  // Once, when the conditions do not hold at entry.
  Conditions _decorateConditions;

  STORED(WaitTriggersDecoratorConfig, Object, _hideView, _checkConditionsTriggers, _viewClickActions,
         _viewCustomActions, _decorateConditions);
};

// Lets a state start if its conditions hold at entry. Otherwise it keeps the state waiting, and runs its actions
// whenever a trigger fires while they hold.
class WaitTriggersForActionDecoratorConfig final : public IDecoratorConfig {
public:
  Ref<IState> Decorate(Ref<IState> state, RemoveDecoratorCallback removeDecorator) override;

  const Triggers& GetTriggers() const { return _triggers; }
  const Conditions& GetConditions() const { return _conditions; }
  const Actions& GetActions() const { return _actions; }
  bool UseViewClickActions() const { return _useViewClickActions; }
  const Actions& ViewClickActions() const { return _viewClickActions; }

private:
  Triggers _triggers;
  Conditions _conditions;
  Actions _actions;
  bool _useViewClickActions = false;
  Actions _viewClickActions;

  STORED(WaitTriggersForActionDecoratorConfig, Object, _triggers, _conditions, _actions, _useViewClickActions,
         _viewClickActions);
};

}  // namespace Tidewell
