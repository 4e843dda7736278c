#pragma once

#include <optional>

#include "base/events/subscription.h"
#include "game/core/operations/cancellable_operation.h"
#include "game/core/timers/timer.h"
#include "game/narrative/conditions/condition_action_event_type.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

class IQuestReward;

// Runs its positive actions when its conditions all hold, else its negative ones.
class ConditionalAction : public BaseAction, public virtual IReflexHolder {
public:
  const Conditions& GetConditions() const { return _conditions; }
  const Actions& NegativeActions() const { return _negativeActions; }
  const Actions& PositiveActions() const { return _positiveActions; }

  // What a run would execute now.
  Task<Actions> GetSelectedActions();
  Task<std::vector<Ref<IQuestReward>>> GetQuestsRewards();
  void ForceStop() override;
  std::vector<AssetUid> GetAssets() const override;

protected:
  void OnInitialize() override;
  void OnRelease() override;
  void OnRun(const Ref<SharedData>& sharedData) override;

  Conditions _conditions;
  Actions _negativeActions;
  Actions _positiveActions;

private:
  Task<> RunSelected(Ref<SharedData> sharedData);

  STORED(ConditionalAction, BaseAction, _conditions, _negativeActions, _positiveActions);
};

// Once run, it stays: every raise of its triggers checks again, and runs the branch again when the answer changed.
// Its key lets scripts stop, pause and restart it.
class TriggeredConditionalAction : public ConditionalAction {
public:
  bool IsActive() const { return _active; }
  virtual void Stop();
  std::vector<AssetUid> GetAssets() const override;

protected:
  void OnRelease() override;
  void OnRun(const Ref<SharedData>& sharedData) override;
  void CheckAgain(bool runActionsAnyway);
  bool RunActionsAnyway() const { return _runActionsAnyway; }

private:
  Task<> Check(bool runActionsAnyway);
  void OnEvent(const std::string& key, ConditionActionEventType eventType);

  std::optional<bool> _result;
  Subscription _stopMessage;
  Subscription _eventMessage;
  bool _active = false;
  Triggers _triggers;
  bool _multiRunActions = true;
  bool _checkOnStart = false;
  bool _runActionsAnyway = false;
  std::string _key;
  bool _runIfWasStopped = true;

  STORED(TriggeredConditionalAction, ConditionalAction, _triggers, _multiRunActions, _checkOnStart, _runActionsAnyway,
         _key, _runIfWasStopped);
};

// Also checks again after every period of game time.
class StartComplexAction final : public TriggeredConditionalAction {
public:
  void Stop() override;

protected:
  void OnInitialize() override;
  void OnRun(const Ref<SharedData>& sharedData) override;

private:
  Task<> Loop(Ref<SharedData> sharedData, CancellationToken token);

  float _checkDelay = 86400;  // In seconds.
  std::optional<CancellableOperation> _operation;

  STORED(StartComplexAction, TriggeredConditionalAction, _checkDelay);
};

// Stops the triggered conditional actions of a key, for the rest of the program's run.
class StopComplexAction final : public BaseAction {
  void OnRun(const Ref<SharedData>& sharedData) override;

  std::string _key;

  STORED(StopComplexAction, BaseAction, _key);
};

// Pauses, stops or restarts the triggered conditional actions of a key.
class ManageConditionAction : public BaseAction {
  void OnRun(const Ref<SharedData>& sharedData) override;

  std::string _conditionUid;
  ConditionActionEventType _eventType{};

  STORED(ManageConditionAction, BaseAction, _conditionUid, _eventType);
};

// Fires a reflex by its uid.
class TriggerReflexAction final : public BaseAction {
public:
  TriggerReflexAction() = default;
  explicit TriggerReflexAction(std::string reflexUid) : _reflexUid(std::move(reflexUid)) {}

private:
  void OnRun(const Ref<SharedData>& sharedData) override;

  std::string _reflexUid;

  STORED(TriggerReflexAction, BaseAction, _reflexUid);
};

// Raises a while after the last raise of its inner triggers.
class DelayedTriggerWrapper : public BaseTrigger, public virtual IReflexHolder {
public:
  void ForceStop() override;

protected:
  void OnInitialize() override;
  void OnRelease() override;

private:
  void OnInnerTriggered();
  void TryReleaseTimer();

  int _delay = 0;  // In seconds.
  Triggers _innerTriggers;
  Ref<Timer> _timer;
  Subscription _timerCompletion;

  STORED(DelayedTriggerWrapper, BaseTrigger, _delay, _innerTriggers);
};

}  // namespace Tidewell
