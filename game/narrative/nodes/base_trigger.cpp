/*
 * Calls a trigger's host back on a raise, and sets up, switches or copies whole lists of triggers.
 */
#include "game/narrative/nodes/base_trigger.h"

#include "game/core/log/log.h"

namespace Tidewell {

void BaseTrigger::Raise() const {
  // Held on to, for the host may give the trigger another callback from inside this one.
  if (!_callback || !IsActive()) return;
  const std::shared_ptr<const Action> callback = _callback;
  (*callback)();
}

void TriggerExtensions::Initialize(const Ref<ITrigger>& trigger, const Ref<SharedData>& sharedData,
                                   const Action& callback, int priority) {
  // Callback and priority come first, since a trigger subscribes while it is initialized and a
  // message may then arrive.
  trigger->SetCallback(callback);
  trigger->SetPriority(priority);
  NodeExtensions::Initialize(trigger, sharedData);
}

void TriggerExtensions::Initialize(const Triggers& triggers, const Ref<SharedData>& sharedData, const Action& callback,
                                   int priority) {
  // A null entry is logged and passed over, so the triggers after it still get the callback.
  for (const auto& trigger : triggers) {
    if (Alive(trigger))
      Initialize(trigger, sharedData, callback, priority);
    else
      Log::Error("Found null trigger! Skip.");
  }
}

void TriggerExtensions::SetTriggersActivity(const Triggers& triggers, bool isActive) {
  for (const auto& trigger : triggers)
    if (trigger) trigger->SetActive(isActive);
}

Triggers TriggerExtensions::Duplicate(const Triggers& triggers) {
  Triggers copies;
  // Deep copies, so setting a callback or activity on one leaves its source alone.
  for (const auto& trigger : triggers) copies.push_back(DeepCopy(trigger));
  return copies;
}

REGISTER_STORED(BaseTrigger);

}  // namespace Tidewell
