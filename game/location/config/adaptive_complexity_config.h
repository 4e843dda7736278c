#pragma once

#include "base/async/task.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class ICondition;
class ILocationModel;

// One level of difficulty, for the players who meet all its conditions.
class AdaptiveComplexity final : public virtual Object {
public:
  const std::string& Uid() const { return _uid; }
  const std::string& Name() const { return _name; }
  float ResourceScale() const { return _resourceScale; }
  int MinResourceValueForApply() const { return _minResourceValueForApply; }  // Smaller resources are not scaled.

  Task<bool> SuitsPlayer() const;

private:
  std::string _name;
  std::string _uid;
  std::vector<Ref<ICondition>> _conditions;
  float _resourceScale = 1;
  int _minResourceValueForApply = 0;

  STORED(AdaptiveComplexity, Object, _name, _uid, _conditions, _resourceScale, _minResourceValueForApply);
};

// Fits a location to the player. The final level scales what its items hold; the other two only go to analytics.
class AdaptiveComplexityConfig final : public BaseConfig {
public:
  using Levels = std::vector<Ref<AdaptiveComplexity>>;

  // Picks the first level of each list that suits the player, unless the location has its final one already.
  Task<> ChooseOnceFor(Ref<ILocationModel> location) const;

  // Among the final levels; null when there is none.
  Ref<AdaptiveComplexity> GetComplexityByUid(const std::string& uid) const;

private:
  static Task<Ref<AdaptiveComplexity>> GetComplexityByConditions(Levels levels);

  Levels _complexitiesByEnergySpent;
  Levels _complexitiesByPayment;
  Levels _finalComplexities;

  STORED(AdaptiveComplexityConfig, BaseConfig, _complexitiesByEnergySpent, _complexitiesByPayment, _finalComplexities);
};

}  // namespace Tidewell
