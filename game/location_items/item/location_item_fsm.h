#pragma once

#include <optional>
#include <vector>

#include "base/async/task.h"

namespace Tidewell {

class BaseStateConfig;
class IDecoratorConfig;
class ILocationItem;
class ILocationItemModel;
class IState;
class IStateDecorator;

// Holds the one active state of an item. The old state stays on the map until the next one's view is there.
class LocationItemFsm final : public virtual Object {
public:
  LocationItemFsm(std::vector<Ref<BaseStateConfig>> stateConfigs, Ref<IDecoratorConfig> defaultDecorator,
                  const Ref<ILocationItem>& locationItem, Ref<ILocationItemModel> model);

  // Null only for an item with no states.
  const Ref<IState>& ActiveState() const { return _activeState; }
  bool ContainsState(const std::string& stateId) const { return FindStateConfig(stateId) != nullptr; }

  // The first state is made, decorated, prepared by Start, and entered. An unknown id stands for the first config.
  void Prepare(const std::string& stateId);
  void PrepareDecorators(const std::string& stateId);
  Task<> Start();
  Task<> Enter();

  Task<> SwitchState(std::string newStateId);
  Task<> DecorateState(Ref<IDecoratorConfig> decoratorConfig);

  // After a move: the sorter reads an item's place only when it takes the item in.
  void UpdateSorting() const;

  void Dispose();

private:
  struct PreparingSwitch {
    std::string StateId;
    Task<> Done;
    Ref<IState> State;
  };

  Ref<BaseStateConfig> FindStateConfig(const std::string& stateId) const;
  Ref<BaseStateConfig> GetStateContainer(const std::string& stateId) const;
  Ref<IState> CreateState(const std::string& stateId) const;
  Ref<IState> Decorated(Ref<IState> state, const std::string& stateId);
  Ref<IState> DecoratedBy(const Ref<IDecoratorConfig>& config, const Ref<IState>& state);
  Task<> OnRemoveDecorator(Ref<IStateDecorator> decorator);

  Task<> Switch(std::string newStateId, Task<> done);
  Task<> ReplaceActiveState(Ref<IState> state, std::string newStateId);

  std::vector<Ref<BaseStateConfig>> _stateConfigs;
  Ref<IDecoratorConfig> _defaultDecorator;
  Weak<ILocationItem> _locationItem;
  Ref<ILocationItemModel> _model;
  Ref<IState> _activeState;
  std::optional<PreparingSwitch> _preparing;  // The latest switch, while its view loads.
  bool _isDisposed = false;
};

}  // namespace Tidewell
