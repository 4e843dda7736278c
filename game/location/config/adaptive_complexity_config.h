#pragma once

#include "base/async/task.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

class ICondition;
class ILocationModel;

// A level of difficulty as the location and analytics read it.
class IAdaptiveComplexity : public virtual Object {
public:
  virtual const std::string& Uid() const = 0;
  virtual const std::string& Name() const = 0;
  virtual const std::vector<Ref<ICondition>>& Conditions() const = 0;  // All must hold; none always holds.
  virtual float ResourceScale() const = 0;
  virtual int MinResourceValueForApply() const = 0;  // Smaller resources are not scaled.
};

// One level of difficulty, for the players who meet all its conditions.
class AdaptiveComplexity final : public IAdaptiveComplexity {
public:
  const std::string& Uid() const override { return _uid; }
  const std::string& Name() const override { return _name; }
  const std::vector<Ref<ICondition>>& Conditions() const override { return _conditions; }
  float ResourceScale() const override { return _resourceScale; }
  int MinResourceValueForApply() const override { return _minResourceValueForApply; }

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

  // The first level of each list whose conditions all hold, checked in the list's order; null when none does.
  Task<Ref<AdaptiveComplexity>> GetFinalComplexity() const;
  Task<Ref<AdaptiveComplexity>> GetComplexityByEnergySpent() const;
  Task<Ref<AdaptiveComplexity>> GetComplexityByPayment() const;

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
