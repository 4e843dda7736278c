/*
 * Checks a list of conditions in order and sums the answers into one verdict: all met, or at least
 * one. CheckEach runs without a coroutine as long as the answers are there at once; at the first
 * that is not, it hands the tally so far and the remaining conditions to CheckRest. An empty
 * result means no verdict, because the list was empty or the token was cancelled.
 */
#include "game/narrative/nodes/condition_checks.h"

#include <array>

#include "game/core/collections/lists.h"

namespace Tidewell {

namespace {

enum class Needed { All, Any };

struct Tally {
  size_t Met = 0;
  bool Changes = false;
};

// Takes in one condition's answer; false once the token has ended the pass.
bool Count(Tally& tally, const CheckResult& outcome, const Ref<ICondition>& condition,
           const Ref<ConditionCheckContext>& context, const CancellationToken& token) {
  // Recorded before the token is looked at, so a condition met in a cancelled pass still reaches
  // the context.
  if (outcome.Result && context) context->SetCompleted(condition);
  if (token.IsCancelled()) return false;
  tally.Met += outcome.Result;
  tally.Changes |= outcome.Changes;
  return true;
}

// With 2 of 3 met, All gives false and Any true. The pass does not stop early once the verdict is
// settled, so later conditions still get their check and can report changes.
CheckResult Verdict(Needed needed, const Tally& tally, size_t count) {
  return {needed == Needed::All ? tally.Met == count : tally.Met > 0, tally.Changes};
}

// The pass from the first check that did not answer at once: `pending` is the check of rest[0].
Task<std::optional<CheckResult>> CheckRest(Needed needed, Conditions rest, Task<CheckResult> pending, size_t count,
                                           Tally tally, bool passive, std::optional<bool> runCompleteActions,
                                           Ref<ConditionCheckContext> context, CancellationToken token) {
  // `count` is the size of the whole list, not of `rest`: if the third of 5 conditions waits,
  // `rest` holds 3, `tally` covers the first 2 and `count` is 5.
  for (size_t index = 0; index < rest.size(); ++index) {
    const CheckResult outcome =
        index == 0 ? co_await std::move(pending) : co_await rest[index]->Check(passive, runCompleteActions, token);
    if (!Count(tally, outcome, rest[index], context, token)) co_return std::nullopt;
  }
  co_return Verdict(needed, tally, count);
}

// The answers of a pass that did not wait, made once and shared.
Task<std::optional<CheckResult>> Passed(std::optional<CheckResult> outcome) {
  using Answer = Task<std::optional<CheckResult>>;
  static const std::array<Answer, 5> answers{
      Answer::FromResult(std::nullopt), Answer::FromResult(CheckResult{false, false}),
      Answer::FromResult(CheckResult{true, false}), Answer::FromResult(CheckResult{false, true}),
      Answer::FromResult(CheckResult{true, true})};
  // {true, false} gives 1 + 1 = 2 and {false, true} gives 1 + 2 = 3; slot 0 is for no verdict.
  return outcome ? answers[1 + size_t{outcome->Result} + 2 * size_t{outcome->Changes}] : answers[0];
}

// Most checks answer at once, and a pass of those needs no coroutine and no copy of the list.
Task<std::optional<CheckResult>> CheckEach(Needed needed, const Conditions& conditions, bool passive,
                                           std::optional<bool> runCompleteActions,
                                           const Ref<ConditionCheckContext>& context, const CancellationToken& token) {
  // No verdict for an empty list, even for All, where 0 of 0 would otherwise count as met.
  if (conditions.empty()) return Passed(std::nullopt);
  Tally tally;
  for (size_t index = 0; index < conditions.size(); ++index) {
    const Ref<ICondition> condition = conditions[index];
    Task<CheckResult> check = condition->Check(passive, runCompleteActions, token);
    // A check that failed goes this way too, and awaiting it in CheckRest brings its error to the
    // caller.
    if (!check.IsSucceeded())
      return CheckRest(needed, Conditions(conditions.begin() + static_cast<ptrdiff_t>(index), conditions.end()),
                       std::move(check), conditions.size(), tally, passive, runCompleteActions, context, token);
    if (!Count(tally, check.Result(), condition, context, token)) return Passed(std::nullopt);
  }
  return Passed(Verdict(needed, tally, conditions.size()));
}

}  // namespace

void ConditionCheckContext::SetCompleted(const Ref<ICondition>& condition) {
  // A condition is recorded once; while _init is set, it is not listed as changed.
  if (Contains(*_completedConditions, condition)) return;
  if (!_init) _changed.push_back(condition);
  _completedConditions->push_back(condition);
}

Task<std::optional<CheckResult>> ConditionExtensions::CheckAll(const Conditions& conditions, bool passive,
                                                               std::optional<bool> runCompleteActions,
                                                               Ref<ConditionCheckContext> context,
                                                               CancellationToken token) {
  return CheckEach(Needed::All, conditions, passive, runCompleteActions, context, token);
}

Task<std::optional<CheckResult>> ConditionExtensions::CheckAny(const Conditions& conditions, bool passive,
                                                               std::optional<bool> runCompleteActions,
                                                               Ref<ConditionCheckContext> context,
                                                               CancellationToken token) {
  return CheckEach(Needed::Any, conditions, passive, runCompleteActions, context, token);
}

Task<bool> ConditionExtensions::Check(Conditions conditions, bool passive) {
  const auto outcome = co_await CheckAll(std::move(conditions), passive);
  // No verdict reads as false, so an empty list does not pass.
  co_return outcome && outcome->Result;
}

}  // namespace Tidewell
