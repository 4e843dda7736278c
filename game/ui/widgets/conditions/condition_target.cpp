/*
 * Passes each firing of a target's triggers on as UpdateEvent and works out on request whether its
 * conditions hold. The target changes nothing on screen itself: the handler that holds it
 * subscribes to the event, calls CheckConditions and acts on the answer.
 */
#include "game/ui/widgets/conditions/condition_target.h"

#include "engine/scene/method_call.h"
#include "game/core/log/log.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/nodes/condition_checks.h"
#include "game/ui/widgets/images/grayscale_effect.h"

namespace Tidewell {

REGISTER_STORED(ConditionTarget);
REGISTER_METHOD(ConditionTarget, ForceStop);

Task<bool> ConditionTarget::CheckConditions() {
  const auto result = co_await ConditionExtensions::CheckAll(_conditions, false, false);
  // An empty result counts as a pass, so only a result that says false makes the target fail.
  co_return !result || result->Result;
}

void ConditionTarget::Initialize() {
  TriggerExtensions::Initialize(_triggers, nullptr, Bind(this, [this] { UpdateEvent.Invoke(); }));
  for (const auto& condition : _conditions) condition->Initialize();
}

void ConditionTarget::Release() {
  for (const auto& trigger : _triggers)
    if (trigger) trigger->Release();
  for (const auto& condition : _conditions)
    if (condition) condition->Release();
}

}  // namespace Tidewell
