/*
 * Counts the points of a quest's tasks and carries its claimed rewards and per-task flags through
 * saving and loading. Points are summed afresh from the tasks on each request, while claims and
 * flags live on the reward and task objects. Saving and loading run the base quest's step first
 * and stop if it fails. A separate pass asks the tasks whether they are done, raises their flags
 * and sends an update command for the quest.
 */
#include "game/narrative/quests/compendium_quest.h"

#include "base/async/when.h"
#include "base/text/format.h"
#include "game/core/log/log.h"
#include "game/location_items/attachments/attachment.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/quests/quest_commands.h"
#include "game/narrative/quests/quest_description.h"

namespace Tidewell {

namespace {

// A counter of its own counts only once it has latched; every other task counts as soon as it holds.
bool CountsOnlyWhenLatched(const ICompendiumQuestDescription& task) { return task.TypeName() == "OwnCounterCondition"; }

}  // namespace

std::vector<Ref<ICompendiumQuestDescription>> CompendiumQuest::Conditions() const {
  std::vector<Ref<ICompendiumQuestDescription>> conditions;
  for (const auto& description : QuestDescriptions())
    if (auto task = As<ICompendiumQuestDescription>(description)) conditions.push_back(std::move(task));
  return conditions;
}

std::vector<Ref<ICompendiumReward>> CompendiumQuest::CompendiumRewards() const {
  return {_compendiumRewards.begin(), _compendiumRewards.end()};
}

Task<int> CompendiumQuest::GetEarnedPoints() {
  int points = 0;
  // The list is a local of the coroutine, so its references hold the tasks across each wait. With
  // tasks worth 10 and 5 points and just the first done, the sum is 10.
  for (const auto conditions = Conditions(); const auto& task : conditions) {
    if (!task) continue;
    const bool done = CountsOnlyWhenLatched(*task) ? co_await task->CheckImmediate() : co_await task->Completed();
    if (done) points += task->CompendiumPoints();
  }
  co_return points;
}

bool CompendiumQuest::OnTrySerialize(Json& output) const {
  if (!Quest::OnTrySerialize(output)) return false;

  // Claims are keyed by position in the ladder: with rewards 0 and 2 claimed, this holds "0": 0
  // and "2": 2. Reordering the ladder would therefore move stored claims to other rewards.
  Json claimed = Json::Object();
  for (size_t i = 0; i < _compendiumRewards.size(); ++i)
    if (_compendiumRewards[i] && _compendiumRewards[i]->Claimed())
      claimed.Set(std::to_string(i), static_cast<int64_t>(i));

  Json completedOnLastMap = Json::Object();
  for (const auto& task : Conditions()) {
    if (!task->CompletedOnLastMap()) continue;
    const auto condition = As<ICondition>(task);
    // Flags are stored by the condition's id, so a flagged task without one is logged and left out
    // while the rest are still saved.
    if (!condition || condition->SerializeId().empty()) {
      Log::Error("ConditionID == null", LogTag::Default);
      continue;
    }
    completedOnLastMap.Set(condition->SerializeId(), true);
  }

  output.Set(CLAIMED_KEY, std::move(claimed));
  output.Set(CONDITION_COMPLETED_ON_LAST_MAP, std::move(completedOnLastMap));
  return true;
}

bool CompendiumQuest::OnTryDeserialize(const Json& input) {
  if (!Quest::OnTryDeserialize(input)) return false;

  const Json* claimed = input.Find(CLAIMED_KEY);
  // Without this object loading still succeeds, but the task flags below are not read either.
  if (!claimed || !claimed->IsObject()) return true;
  // Only the member's name counts: its value is not compared with the position.
  for (size_t i = 0; i < _compendiumRewards.size(); ++i) {
    if (!_compendiumRewards[i]) continue;
    const Json* entry = claimed->Find(std::to_string(i));
    // A reward with no entry is set to unclaimed, so loading replaces the earlier state instead of
    // adding to it.
    _compendiumRewards[i]->SetClaimed(entry && entry->IsInteger());
  }

  const Json* completedOnLastMap = input.Find(CONDITION_COMPLETED_ON_LAST_MAP);
  if (!completedOnLastMap || !completedOnLastMap->IsObject()) return true;
  for (const auto& task : Conditions()) {
    const auto condition = As<ICondition>(task);
    const Json* flag = condition ? completedOnLastMap->Find(condition->SerializeId()) : nullptr;
    task->SetCompletedOnLastMap(flag && flag->IsBool() && flag->As<bool>());
  }
  return true;
}

std::vector<std::string> CompendiumQuest::Validate() const {
  std::vector<std::string> errors = Quest::Validate();
  if (!errors.empty()) return errors;
  for (const auto& task : QuestDescriptions())
    if (task && !As<ICompendiumQuestDescription>(task))
      errors.push_back(Format("_subQuests: the task {} earns no points in the book", task->TypeName()));
  return errors;
}

void CompendiumQuest::TrySaveCompleteYetConditions() { SaveCompleteYetConditions().Forget(); }

Task<> CompendiumQuest::SaveCompleteYetConditions() {
  const auto conditions = Conditions();
  std::vector<Task<bool>> checks;
  checks.reserve(conditions.size());
  for (const auto& task : conditions) checks.push_back(task->Completed());
  // Answer i belongs to task i, so the loop below must walk the same list that the checks were
  // built from.
  const std::vector<bool> answers = co_await WhenAll(std::move(checks));

  // The answers are all in before any flag is written, so the flags of one run are set together.
  bool changed = false;
  for (size_t i = 0; i < conditions.size(); ++i) {
    // Flags are raised here and not lowered; a repeated run with the same answers changes nothing
    // and sends no update.
    if (!answers[i] || conditions[i]->CompletedOnLastMap()) continue;
    conditions[i]->SetCompletedOnLastMap(true);
    changed = true;
  }
  if (changed) UpdateQuestCommand{.Quest = Ref<IQuest>(this)}.Execute().Forget();
}

REGISTER_STORED(CompendiumReward);
REGISTER_CHECKED_STORED(CompendiumQuest);
REGISTER_CHECKED_STORED(CompendiumSubQuest);

}  // namespace Tidewell
