#pragma once

#include "base/events/subscription.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/narrative/quests/quest_description.h"

namespace Tidewell {

class INeighborhoodService;

// Any change of the player's clan or of its record.
class NeighborhoodUpdatedTrigger final : public BaseTrigger {
  void OnInitialize() override;
  void OnMessage() { Raise(); }
  void OnRelease() override { _disposable.clear(); }

  std::vector<Subscription> _disposable;

  STORED(NeighborhoodUpdatedTrigger, BaseTrigger);
};

// The player joined a clan.
class JoinNeighborhoodTrigger final : public BaseTrigger {
  void OnInitialize() override;
  void OnMessage() { Raise(); }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;

  STORED(JoinNeighborhoodTrigger, BaseTrigger);
};

// The player is in a valid clan. As a quest's task it shows its icon and text, and points at the clan house, or at
// the shop's clan house while the town has none.
class NeighborhoodIsValidCondition final : public BaseCondition, public virtual IShopItemQuestDescription {
public:
  Ref<BaseConfig> IconConfig() const override { return _iconConfig; }
  std::string DescriptionLocalizationKey() const override { return _descriptionLocalizationKey; }
  std::vector<Ref<BaseLocationItemConfig>> IndicatingLocationItemConfigs() const override {
    return _indicatingLocationItemConfigs;
  }
  bool ShowCounter() const override { return false; }
  std::string ShopItemUid() const override { return _shopItemUid; }
  uint32_t MinCount() const override { return 1; }

private:
  void OnInitialize() override;
  Task<CheckResult> OnCheck(bool passive) override;

  Ref<INeighborhoodService> _neighborhoodService;
  Ref<BaseConfig> _iconConfig;
  TextKey _descriptionLocalizationKey;
  std::vector<Ref<BaseLocationItemConfig>> _indicatingLocationItemConfigs;
  std::string _shopItemUid;

  STORED(NeighborhoodIsValidCondition, BaseCondition, _iconConfig, _descriptionLocalizationKey,
         _indicatingLocationItemConfigs, _shopItemUid);
};

// The player has helped clan members at least so many times.
class NeighborHelpsCondition final : public BaseCondition, public virtual IProgressable {
public:
  uint32_t CurrentProgress() const override;
  uint32_t TargetProgress() const override { return _minCount; }

private:
  Task<CheckResult> OnCheck(bool passive) override;

  uint32_t _minCount = 0;

  STORED(NeighborHelpsCondition, BaseCondition, _minCount);
};

}  // namespace Tidewell
