#pragma once

#include "game/narrative/nodes/base_condition.h"

namespace Tidewell {

// The bookkeeping of one pass over a host's conditions.
class ConditionCheckContext final : public virtual Object {
public:
  // The host keeps `completedConditions` from pass to pass. In its first pass nothing counts as a change.
  ConditionCheckContext(std::shared_ptr<Conditions> completedConditions, bool init)
      : _completedConditions(std::move(completedConditions)), _init(init) {}

  void SetCompleted(const Ref<ICondition>& condition);
  bool HasChanges() const { return !_changed.empty(); }
  // Those that held for the first time in this pass.
  const Conditions& GetChanges() const { return _changed; }

private:
  std::shared_ptr<Conditions> _completedConditions;
  bool _init;
  Conditions _changed;
};

// Every condition of a list is checked, even once the result is decided. There is no result for an empty list, nor
// once the token has been cancelled. The list is read as it stands up to the first check that has to wait; only what
// follows that one is copied.
struct ConditionExtensions {
  static Task<std::optional<CheckResult>> CheckAll(const Conditions& conditions, bool passive,
                                                   std::optional<bool> runCompleteActions = std::nullopt,
                                                   Ref<ConditionCheckContext> context = nullptr,
                                                   CancellationToken token = {});
  static Task<std::optional<CheckResult>> CheckAny(const Conditions& conditions, bool passive,
                                                   std::optional<bool> runCompleteActions = std::nullopt,
                                                   Ref<ConditionCheckContext> context = nullptr,
                                                   CancellationToken token = {});
  // Whether there are conditions, and all hold.
  static Task<bool> Check(Conditions conditions, bool passive);
};

}  // namespace Tidewell
