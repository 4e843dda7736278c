/*
 * Draws the tasks of a regatta board in weighted steps: a difficulty group, a kind of task within
 * it, then the task itself for a random difficulty. The factory keeps the board in Tasks and
 * passes a copy down, so that kinds already present are reweighted and duplicates redrawn.
 * CreateAllTasks refills the board from empty, while CreateOneTask returns a single task without
 * adding it. League and, for a replacement, PreviousType and PreviousSubType must be set before
 * the call.
 */
#include "game/regatta/config/regatta_task_factory.h"

#include <cmath>

#include "base/async/when.h"
#include "base/diagnostics/errors.h"
#include "game/core/collections/random_picks.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/regatta/config/regatta_config.h"
#include "game/regatta/config/regatta_season_info.h"
#include "game/regatta/logic/regatta_task.h"

namespace Tidewell {

namespace {

// An index past the end means that no draw was possible, and an empty list ends there as well. The
// exception spares callers a range test before they index with the result.
size_t PickByWeight(const std::vector<float>& weights, const char* what) {
  const size_t index = GetRandomIndex(weights.size(), weights);
  if (index >= weights.size()) throw NotFoundError(std::string("[Regatta] Every weight of the ") + what + " is 0");
  return index;
}

}  // namespace

Task<> RegattaTaskTypesConfig::Initialize() {
  std::vector<Task<>> loads;
  for (const Ref<RegattaTaskConfig>& task : _tasks) loads.push_back(task->Initialize());
  co_await WhenAll(std::move(loads));
}

// The group is a parameter because a task may be scored by another group than the one that made
// it. The fraction is dropped: 0.5 * 25 + 10 gives 22.
int RegattaTaskTypesConfig::CalculateTaskScore(const RegattaTask& task, const RegattaTaskTypesConfig& group) {
  return static_cast<int>(group._scoreA * static_cast<float>(task.Difficulty()) + group._scoreB);
}

Task<Ref<RegattaTask>> RegattaTaskTypesConfig::CreateTask(RegattaTaskCreationParameters parameters,
                                                          float nextRateMultiplier,
                                                          Ref<RegattaSeasonTasksConfig> seasonTasks,
                                                          Ref<RegattaSeasonInfo> info, int league) {
  std::vector<Ref<RegattaTaskConfig>> candidates;
  std::vector<float> weights;
  for (const Ref<RegattaTaskConfig>& config : _tasks) {
    const auto& byLeague = config->RatesByLeagueArray();
    // League 1 reads entry 0; at() throws for a league that a non-empty list does not cover.
    float weight = byLeague.empty() ? config->Rate() : byLeague.at(static_cast<size_t>(league - 1));
    for (const Ref<RegattaTask>& task : parameters.Tasks)
      if (task && task->Type() == config->Type()) weight *= nextRateMultiplier;
    candidates.push_back(config);
    weights.push_back(weight);
  }
  // With no previous good, the previous kind itself is taken out. Otherwise it may be drawn again,
  // and TaskTypesEquals tells the config to avoid the previous good instead. Both lists are erased
  // at the same index to stay aligned.
  if (parameters.PreviousSubType.empty()) {
    for (size_t i = candidates.size(); i-- > 0;)
      if (candidates[i]->Type() == parameters.PreviousType) {
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
  }
  const Ref<RegattaTaskConfig> chosen = candidates[PickByWeight(weights, "task kinds")];
  parameters.TaskTypesEquals = parameters.PreviousType == chosen->Type();

  Ref<RegattaTask> task;
  // Redraws while the board holds a task of the same number, type and good. The tenth try is kept
  // even if it is a duplicate, so the loop ends on a board with few choices.
  for (int attempt = 0;; ++attempt) {
    const int difficulty = RandomInRange(_minDifficulty, _maxDifficulty);
    const float position =
        static_cast<float>(difficulty - _minDifficulty) / static_cast<float>(_maxDifficulty - _minDifficulty);
    task = co_await chosen->CreateTask(parameters, difficulty, 0, position);
    const bool duplicate = std::ranges::any_of(parameters.Tasks, [&](const Ref<RegattaTask>& other) {
      return other && other->Number() == task->Number() && other->Type() == task->Type() &&
             other->ConsumableUid() == task->ConsumableUid();
    });
    if (!duplicate || attempt + 1 >= 10) break;
  }

  task->SetDifficultyUid(_difficultyUid);
  task->SetState(RegattaTaskState::StateIdle);
  // Whole steps can move the difficulty out of this group. With a range of 50 to 100, a unit of 30
  // and multiplier 1, a draw of 55 gives one step of difficulty 30, so the group holding 30 sets
  // the score, if there is one. The difficulty uid stays this group's, and GetType finds the
  // config through it.
  int score = CalculateTaskScore(*task, *this);
  if (task->Difficulty() < _minDifficulty || task->Difficulty() > _maxDifficulty)
    if (const auto other = seasonTasks->GetRegattaTypesByDifficulty(task->Difficulty()))
      score = CalculateTaskScore(*task, *other);
  task->SetScore(score);
  if (info->RegattaSeasonConfig()->EnableTokens())
    task->SetTokens(static_cast<int>(_tokensMultiplier * static_cast<float>(score)));
  co_return task;
}

Task<> RegattaSeasonTasksConfig::Initialize() {
  std::vector<Task<>> loads;
  for (const Ref<RegattaTaskTypesConfig>& group : _regattaTypesConfigs) loads.push_back(group->Initialize());
  co_await WhenAll(std::move(loads));
}

// Both bounds are inclusive and the first match wins where ranges meet. A gap yields null, and
// CreateTask then keeps its own score.
Ref<RegattaTaskTypesConfig> RegattaSeasonTasksConfig::GetRegattaTypesByDifficulty(int difficulty) const {
  for (const Ref<RegattaTaskTypesConfig>& group : _regattaTypesConfigs)
    if (group->MinDifficulty() <= difficulty && difficulty <= group->MaxDifficulty()) return group;
  return nullptr;
}

Ref<RegattaTaskConfig> RegattaSeasonTasksConfig::GetType(const std::string& difficultyUid,
                                                         const std::string& type) const {
  for (const Ref<RegattaTaskTypesConfig>& group : _regattaTypesConfigs) {
    if (group->DifficultyUid() != difficultyUid) continue;
    for (const Ref<RegattaTaskConfig>& config : group->Tasks())
      if (config->Type() == type) return config;
  }
  return nullptr;
}

RegattaTaskFactory::RegattaTaskFactory(Ref<Tidewell::RegattaConfig> config, Ref<RegattaSeasonInfo> info,
                                       int64_t neighborhoodId)
    : _regattaConfig(std::move(config)), _info(std::move(info)), _neighborhoodId(neighborhoodId) {}

// Entry i belongs to group i of the season's table; CreateOneTask relies on this when it uses the
// drawn index.
std::vector<float> RegattaTaskFactory::CreateRates() const {
  const Ref<RegattaSeasonTasksConfig> table =
      _regattaConfig->GetRegattaSeasonTasksConfig(_info->RegattaSeasonConfig()->Uid());
  if (!table) throw NotFoundError("[Regatta] No task table for the season " + _info->RegattaSeasonConfig()->Uid());
  const RegattaLeagueConfig& league = _regattaConfig->RegattaLeagueConfigs().at(static_cast<size_t>(League - 1));
  std::vector<float> rates;
  for (const Ref<RegattaTaskTypesConfig>& group : table->RegattaTypesConfigs())
    rates.push_back(league.GetDifficultyRate(group->DifficultyUid()));
  return rates;
}

Task<Ref<RegattaTask>> RegattaTaskFactory::CreateOneTask() {
  const Ref<RegattaSeasonTasksConfig> table =
      _regattaConfig->GetRegattaSeasonTasksConfig(_info->RegattaSeasonConfig()->Uid());
  if (!table) throw NotFoundError("[Regatta] No task table for the season " + _info->RegattaSeasonConfig()->Uid());
  // The rates are kept once computed, so a later change of League does not reach them until
  // CreateAllTasks runs.
  if (_rates.empty()) _rates = CreateRates();
  RegattaTaskCreationParameters parameters{.Level = CurrentUserLevel(),
                                           .Tasks = Tasks,
                                           .NeighborhoodUid = _neighborhoodId,
                                           .TaskTypesEquals = false,
                                           .PreviousType = PreviousType,
                                           .PreviousSubType = PreviousSubType};
  const Ref<RegattaTaskTypesConfig> group = table->RegattaTypesConfigs().at(PickByWeight(_rates, "difficulty groups"));
  co_return co_await group->CreateTask(std::move(parameters), _regattaConfig->NextRateMultiplier(), table, _info,
                                       League);
}

Task<std::vector<Ref<RegattaTask>>> RegattaTaskFactory::CreateAllTasks() {
  Tasks.clear();
  _rates = CreateRates();
  // Each task joins the board before the next is drawn, so that it counts in the weights and the
  // duplicate test. Uids are board positions, from 0 upward.
  for (int i = 0; i < _regattaConfig->TasksNumber(); ++i) {
    const int uid = static_cast<int>(Tasks.size());
    Ref<RegattaTask> task = co_await CreateOneTask();
    task->SetUid(uid);
    Tasks.push_back(std::move(task));
  }
  co_return Tasks;
}

REGISTER_STORED(RegattaTaskTypesConfig);
REGISTER_STORED(RegattaSeasonTasksConfig);

}  // namespace Tidewell
