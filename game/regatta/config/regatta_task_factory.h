#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/stored/stored.h"
#include "game/regatta/config/regatta_task_configs.h"

namespace Tidewell {

class RegattaConfig;
class RegattaSeasonInfo;
class RegattaSeasonTasksConfig;

// A difficulty group of a season's tasks: its range, its score line, its tokens and its kinds of task.
class RegattaTaskTypesConfig : public virtual Object {
public:
  const std::string& DifficultyUid() const { return _difficultyUid; }
  int MinDifficulty() const { return _minDifficulty; }
  int MaxDifficulty() const { return _maxDifficulty; }
  float ScoreA() const { return _scoreA; }
  float ScoreB() const { return _scoreB; }
  float TokensMultiplier() const { return _tokensMultiplier; }
  const std::vector<Ref<RegattaTaskConfig>>& Tasks() const { return _tasks; }

  Task<> Initialize();
  Task<Ref<RegattaTask>> CreateTask(RegattaTaskCreationParameters parameters, float nextRateMultiplier,
                                    Ref<RegattaSeasonTasksConfig> seasonTasks, Ref<RegattaSeasonInfo> info, int league);
  static int CalculateTaskScore(const RegattaTask& task, const RegattaTaskTypesConfig& group);

private:
  std::string _difficultyUid;
  int _minDifficulty = 0;
  int _maxDifficulty = 0;
  float _scoreA = 0;
  float _scoreB = 0;
  float _tokensMultiplier = 0;
  std::vector<Ref<RegattaTaskConfig>> _tasks;

  STORED(RegattaTaskTypesConfig, Object, _difficultyUid, _minDifficulty, _maxDifficulty, _scoreA, _scoreB,
         _tokensMultiplier, _tasks);
};

// The task table of some seasons.
class RegattaSeasonTasksConfig : public virtual Object {
public:
  const std::vector<std::string>& Seasons() const { return _seasons; }
  const std::vector<Ref<RegattaTaskTypesConfig>>& RegattaTypesConfigs() const { return _regattaTypesConfigs; }

  Task<> Initialize();
  Ref<RegattaTaskTypesConfig> GetRegattaTypesByDifficulty(int difficulty) const;
  // The config of a task, by its group and type.
  Ref<RegattaTaskConfig> GetType(const std::string& difficultyUid, const std::string& type) const;

private:
  std::vector<std::string> _seasons;
  std::vector<Ref<RegattaTaskTypesConfig>> _regattaTypesConfigs;

  STORED(RegattaSeasonTasksConfig, Object, _seasons, _regattaTypesConfigs);
};

// Makes the tasks of a clan's boat: the whole board of a new boat, or one replacement.
class RegattaTaskFactory final : public virtual Object {
public:
  RegattaTaskFactory(Ref<Tidewell::RegattaConfig> config, Ref<RegattaSeasonInfo> info, int64_t neighborhoodId);

  int League = 1;
  std::vector<Ref<RegattaTask>> Tasks;
  std::string PreviousType;
  std::string PreviousSubType;

  Task<std::vector<Ref<RegattaTask>>> CreateAllTasks();
  Task<Ref<RegattaTask>> CreateOneTask();
  std::vector<float> CreateRates() const;

private:
  Ref<Tidewell::RegattaConfig> _regattaConfig;
  Ref<RegattaSeasonInfo> _info;
  int64_t _neighborhoodId = 0;
  std::vector<float> _rates;
};

}  // namespace Tidewell
