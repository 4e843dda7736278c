#include <algorithm>

#include "game/core/session/session.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/narrative/conditions/location_item_condition.h"
#include "game/narrative/quests/quest_description.h"
#include "game/narrative/quests/quest_utility.h"

namespace Tidewell {

// The player is at a level; with `_andMore` at it or above, else with `_andLess` at it or below. As a task it shows
// the level reached, without a lens; as an achievement's step that asks for a level, the way there, as "11/20".
class UserLevelCondition final : public BaseCondition, public virtual IQuestDescription, public virtual IProgressable {
public:
  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  std::string CountText() const override { return QuestUtility::GetCountText(CurrentUserLevel(), _level); }
  bool LensIconEnabled() const override { return false; }
  bool ShowCounter() const override { return false; }

  // Only a level to reach has a way to go; any other comparison is met or not.
  uint32_t CurrentProgress() const override {
    const int level = CurrentUserLevel();
    if (_andMore) return static_cast<uint32_t>(std::clamp(level, 0, std::max(_level, 0)));
    return Holds(level) ? 1 : 0;
  }
  uint32_t TargetProgress() const override { return _andMore ? static_cast<uint32_t>(std::max(_level, 0)) : 1; }

  std::vector<AssetUid> GetAssets() const override {
    return AssetsWithConfigs(BaseCondition::GetAssets(), _indicatingLocationItemConfigs);
  }

private:
  bool Holds(int level) const { return _andMore ? level >= _level : _andLess ? level <= _level : level == _level; }

  Task<CheckResult> OnCheck(bool) override { co_return CheckResult{.Result = Holds(CurrentUserLevel())}; }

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
