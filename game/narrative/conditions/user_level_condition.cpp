#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/nodes/base_condition.h"

namespace Tidewell {

// The player is at a level; with `_andMore` at it or above, else with `_andLess` at it or below.
class UserLevelCondition final : public BaseCondition {
  Task<CheckResult> OnCheck(bool) override {
    const int level = Session::Provider::Get<IUserLevelProvider>()->LevelCount();
    co_return CheckResult{.Result = _andMore ? level >= _level : _andLess ? level <= _level : level == _level};
  }

  std::vector<AssetUid> GetAssets() const override {
    std::vector<AssetUid> assets = BaseCondition::GetAssets();
    for (const auto& config : _indicatingLocationItemConfigs)
      if (config) assets.emplace_back(config->Address());
    return assets;
  }

  int _level = 0;
  bool _andMore = false;
  bool _andLess = false;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;

  STORED(UserLevelCondition, BaseCondition, _level, _andMore, _andLess, _iconConfig, _descriptionLocalizationKey,
         _indicatingLocationItemConfigs);
};

REGISTER_STORED(UserLevelCondition);

}  // namespace Tidewell
