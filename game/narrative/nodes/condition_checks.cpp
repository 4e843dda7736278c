#include "game/narrative/nodes/condition_checks.h"

#include "game/core/collections/lists.h"

namespace Tidewell {

namespace {

enum class Needed { All, Any };

Task<std::optional<CheckResult>> CheckEach(Needed needed, Conditions conditions, bool passive,
                                           std::optional<bool> runCompleteActions, Ref<ConditionCheckContext> context,
                                           CancellationToken token) {
  if (conditions.empty()) co_return std::nullopt;
  size_t met = 0;
  bool changes = false;
  for (const auto& condition : conditions) {
    const CheckResult outcome = co_await condition->Check(passive, runCompleteActions, token);
    if (outcome.Result && context) context->SetCompleted(condition);
    if (token.IsCancelled()) co_return std::nullopt;
    met += outcome.Result;
    changes |= outcome.Changes;
  }
  co_return CheckResult{needed == Needed::All ? met == conditions.size() : met > 0, changes};
}

}  // namespace

void ConditionCheckContext::SetCompleted(const Ref<ICondition>& condition) {
  if (Contains(*_completedConditions, condition)) return;
  if (!_init) _changed.push_back(condition);
  _completedConditions->push_back(condition);
}

// A subquest checks its skip conditions at every raise, and most have none: that answer needs no coroutine.
Task<std::optional<CheckResult>> ConditionExtensions::CheckAll(Conditions conditions, bool passive,
                                                               std::optional<bool> runCompleteActions,
                                                               Ref<ConditionCheckContext> context,
                                                               CancellationToken token) {
  if (conditions.empty()) return Task<std::optional<CheckResult>>::FromResult(std::nullopt);
  return CheckEach(Needed::All, std::move(conditions), passive, runCompleteActions, context, token);
}

Task<std::optional<CheckResult>> ConditionExtensions::CheckAny(Conditions conditions, bool passive,
                                                               std::optional<bool> runCompleteActions,
                                                               Ref<ConditionCheckContext> context,
                                                               CancellationToken token) {
  return CheckEach(Needed::Any, std::move(conditions), passive, runCompleteActions, context, token);
}

Task<bool> ConditionExtensions::Check(Conditions conditions, bool passive) {
  const auto outcome = co_await CheckAll(std::move(conditions), passive);
  co_return outcome && outcome->Result;
}

}  // namespace Tidewell
