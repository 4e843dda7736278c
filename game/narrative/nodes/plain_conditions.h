#pragma once

#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/quests/quest_description.h"

namespace Tidewell {

class BaseConfig;

// A quest task with no test of its own: never met by a passive check, and by default met by the first active one.
class EmptyCondition final : public BaseCondition, public IQuestDescription {
public:
  bool TrySerialize(Json&) const override { return false; }
  bool TryDeserialize(const Json&) override { return false; }

  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::vector<AssetUid> GetAssets() const override;

private:
  Task<CheckResult> OnCheck(bool passive) override { co_return CheckResult{_result && !passive, _changes}; }

  bool _result = true;
  bool _changes = false;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;

  STORED(EmptyCondition, BaseCondition, _result, _changes, _iconConfig, _descriptionLocalizationKey,
         _indicatingLocationItemConfigs);
};

// A fixed answer.
class SimpleCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{.Result = _value}; }

  bool _value = false;

  STORED(SimpleCondition, BaseCondition, _value);
};

}  // namespace Tidewell
