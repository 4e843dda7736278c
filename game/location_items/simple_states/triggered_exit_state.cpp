/*
 * Starts its own copy of the config's triggers on entering and runs the exit actions when one of
 * them fires; leaving releases the copy, so the config's triggers are not the ones started or
 * released.
 */
#include "game/location_items/configs/base_state_config.h"
#include "game/location_items/states/base_state.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/shared_data.h"

namespace Tidewell {

enum class TriggeredExitPoints { Triggered };

// A state that leaves whenever one of its triggers fires.
class TriggeredExitStateConfig final : public BaseStateConfig {
public:
  Ref<IState> CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) override;
  const Triggers& GetTriggers() const { return _triggers; }

private:
  Triggers _triggers;

  STORED(TriggeredExitStateConfig, BaseStateConfig, _triggers);
};

class TriggeredExitState final : public BaseState<TriggeredExitStateConfig> {
  Task<> OnEnter() override {
    _triggers = TriggerExtensions::Duplicate(Config().GetTriggers());
    // Gets a separate copy of the list, since a trigger that fires inside this call may lead to
    // OnExit, which empties _triggers.
    TriggerExtensions::Initialize(Triggers(_triggers), New<SharedData>(),
                                  Bind(this, [this] { InvokeExit(TriggeredExitPoints::Triggered); }));
    return {};
  }

  // The member is emptied before the release, so leaving again, or without having entered,
  // releases an empty list.
  void OnExit() override { NodeExtensions::Release(std::exchange(_triggers, {})); }

  Triggers _triggers;
};

REGISTER_STORED(TriggeredExitStateConfig);

Ref<IState> TriggeredExitStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<TriggeredExitState>(model, item);
}

}  // namespace Tidewell
