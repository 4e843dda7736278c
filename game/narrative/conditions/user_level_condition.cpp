#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/conditions/location_item_condition.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"

namespace Tidewell {

// The player is at a level; with `_andMore` at it or above, else with `_andLess` at it or below. As a task it shows
// the level reached, without a lens.
class UserLevelCondition final : public BaseCondition, public virtual IQuestDescription {
public:
  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::string CountText() const override { return QuestUtility::GetCountText(CurrentUserLevel(), _level); }
  bool LensIconEnabled() const override { return false; }
  bool ShowCounter() const override { return false; }

  std::vector<AssetUid> GetAssets() const override {
    return AssetsWithConfigs(BaseCondition::GetAssets(), _indicatingLocationItemConfigs);
  }

private:
  Task<CheckResult> OnCheck(bool) override {
    const int level = CurrentUserLevel();
    co_return CheckResult{.Result = _andMore ? level >= _level : _andLess ? level <= _level : level == _level};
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
