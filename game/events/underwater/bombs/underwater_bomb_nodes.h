#pragma once

#include "base/events/subscription.h"
#include "base/object/enum.h"
#include "game/narrative/nodes/base_action.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

enum class UnderwaterBombActionType { Submit = 0, Cancel = 1 };
ENUM_NAMES(UnderwaterBombActionType, Submit, Cancel);

// The player has said yes, or no, to a planted bomb.
class UnderwaterBombPlaceTrigger final : public BaseTrigger {
public:
  UnderwaterBombPlaceTrigger() = default;
  explicit UnderwaterBombPlaceTrigger(UnderwaterBombActionType actionType) : _actionType(actionType) {}

private:
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  UnderwaterBombActionType _actionType = UnderwaterBombActionType::Submit;

  STORED(UnderwaterBombPlaceTrigger, BaseTrigger, _actionType);
};

// The bomb tutorial has just been marked as seen.
class UnderwaterBombTutorSeenTrigger final : public BaseTrigger {
  void OnInitialize() override;
  void OnRelease() override { _subscribe.Reset(); }

  Subscription _subscribe;

  STORED(UnderwaterBombTutorSeenTrigger, BaseTrigger);
};

// The player has seen the bomb tutorial, on any device.
class UnderwaterBombTutorSeenCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool passive) override;

  STORED(UnderwaterBombTutorSeenCondition, BaseCondition);
};

// Marks the bomb tutorial as seen, for good.
class SetUnderwaterBombTutorSeenAction final : public BaseAction {
  void OnRun(const Ref<SharedData>& sharedData) override;

  STORED(SetUnderwaterBombTutorSeenAction, BaseAction);
};

}  // namespace Tidewell
