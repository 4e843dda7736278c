#pragma once

#include <optional>

#include "base/async/task.h"
#include "base/math/vector.h"
#include "base/time/date_time.h"
#include "game/analytics/advertising/ad_placement_type.h"
#include "game/analytics/advertising/ad_type.h"
#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/economy/consumables/consumable_amount.h"
#include "game/profile/state/ad_state_model.h"

namespace Tidewell {

class ItemConsumableAttachment;
class ITrigger;
class ICondition;

// One time window of a promotion. Times are server seconds, lengths seconds.
class AdIntervalConfig final : public virtual Object {
public:
  // Now lies in the window, on one of its days of the week (of the UTC date).
  bool IsMatch(uint32_t now, DateTime date) const;
  bool IsMatch(uint32_t now) const { return now >= _from && now < _to; }

  uint32_t From() const { return _from; }
  uint32_t To() const { return _to; }
  uint32_t Duration() const { return _duration; }
  uint32_t Interval() const { return _interval; }
  uint32_t RepeatPerDay() const { return _repeatPerDay; }
  uint32_t Repeat() const { return _repeat; }

private:
  uint32_t _from = 0;
  uint32_t _to = 1893448800;
  bool _checkDays = false;
  std::vector<bool> _daysOfWeek{true, true, true, true, true, true, true};  // Sunday first.
  uint32_t _duration = 0;  // How long an activated promotion lives; 0 for no end.
  uint32_t _interval = 0;  // The pause after it before the next start.
  uint32_t _repeatPerDay = 0;
  uint32_t _repeat = 0;

  STORED(AdIntervalConfig, Object, _from, _to, _checkDays, _daysOfWeek, _duration, _interval, _repeatPerDay, _repeat);
};

// Who may see a promotion, and what an interruption does to it.
struct AdPromotionalConditions final : public virtual Object {
  int Level = 0;
  std::vector<AdCohorts> Cohorts;  // Empty lets nobody in.
  bool NeverPaid = false;
  bool RestartIfInterrupted = false;
  bool BreakIfInterrupted = false;

  STORED(AdPromotionalConditions, Object, Level, Cohorts, NeverPaid, RestartIfInterrupted, BreakIfInterrupted);
};

// An ad offered at one placement: its reward, its windows and who may see it. Promotions of one rules group share
// their saved state.
class AdPromotionalConfig : public BaseConfig, public IAssetsHolder {
public:
  // Those of the triggers, then those of the further conditions.
  std::vector<AssetUid> GetAssets() const override;
  bool IsMatch(AdPlacementType placement) const { return placement == _adPlacementType; }
  bool IsMatch(AdPlacementType placement, int level, AdCohorts cohort, uint32_t realMoneySpent) const;
  Ref<AdIntervalConfig> TryGetInterval(uint32_t now, DateTime date) const;
  Task<bool> CheckAdvancedConditions() const;

  const std::string& RulesGroupId() const { return _rulesGroupId; }
  const std::vector<Ref<ItemConsumableAttachment>>& Rewards() const { return _rewards; }
  bool AutoActivation() const { return _autoActivation; }
  bool NeedsConfirmation() const { return _needsConfirmation; }
  const Ref<AdPromotionalConditions>& SimpleConditions() const { return _simpleConditions; }
  AdPlacementType PlacementType() const { return _adPlacementType; }
  AdType Type() const { return _type; }
  const std::vector<Ref<ITrigger>>& Triggers() const { return _triggers; }
  std::string Placement() const { return EnumName(_adPlacementType); }

private:
  AdPlacementType _adPlacementType = AdPlacementType::TownShortOffer;
  AdType _type = AdType::Rewarded;
  std::string _rulesGroupId;
  bool _autoActivation = false;
  bool _needsConfirmation = false;
  std::vector<Ref<ItemConsumableAttachment>> _rewards;
  std::vector<Ref<AdIntervalConfig>> _intervals;
  std::vector<Ref<ITrigger>> _triggers;
  Ref<AdPromotionalConditions> _simpleConditions;
  std::vector<Ref<ICondition>> _advancedConditions;

  STORED(AdPromotionalConfig, BaseConfig, _adPlacementType, _type, _rulesGroupId, _autoActivation, _needsConfirmation,
         _rewards, _intervals, _triggers, _simpleConditions, _advancedConditions);
};

// The cafeteria's promotion: its reward is a share of the dish's energy, within bounds.
class AdPromotionalCafeteriaConfig final : public AdPromotionalConfig {
public:
  float Multiplier() const { return _multiplier; }
  int EnergyBonusMin() const { return _energyBonusMin; }
  int EnergyBonusMax() const { return _energyBonusMax; }

private:
  float _multiplier = 1;
  int _energyBonusMin = 25;
  int _energyBonusMax = 50;

  STORED(AdPromotionalCafeteriaConfig, AdPromotionalConfig, _multiplier, _energyBonusMin, _energyBonusMax);
};

// A promotion as one availability check finds it, over its group's shared saved state.
class AdPromotion final : public virtual Object {
public:
  AdPromotion(Ref<AdPromotionalConfig> config, Ref<AdIntervalConfig> interval, Ref<AdPromotionalStateModel> state,
              uint32_t now);

  const Ref<AdPromotionalConfig>& Config() const { return _config; }
  const Ref<AdIntervalConfig>& Interval() const { return _interval; }
  const Ref<AdPromotionalStateModel>& StateModel() const { return _state; }

  AdPromotionalState State() const { return _state->State; }
  void SetState(AdPromotionalState state) { _state->State = state; }
  uint32_t ActivationTime() const { return _state->LastActivatedTime; }
  bool IsFirstTimeStarted() const { return _isFirstTimeStarted; }

  void UpdateFirstTimeStarted(uint32_t now);
  void CheckAndDropCounters(DateTime localNow);
  using Object::IsAlive;
  bool IsAlive(uint32_t now) const;
  bool CanStartByTime(uint32_t now) const;
  bool NeedRestartInterrupted() const;
  void Start(uint32_t now);

  // The config's, until somebody sets others.
  const std::vector<ConsumableAmount>& GetRewards();
  void SetRewards(std::vector<ConsumableAmount> rewards) { _rewards = std::move(rewards); }

  struct AnchorPoint {
    Vector3 Position;
    bool IsMapElement = false;
  };
  AnchorPoint Anchor;
  std::function<void()> OnShowComplete;

private:
  Ref<AdPromotionalConfig> _config;
  Ref<AdIntervalConfig> _interval;
  Ref<AdPromotionalStateModel> _state;
  std::optional<std::vector<ConsumableAmount>> _rewards;
  bool _isFirstTimeStarted = false;
};

}  // namespace Tidewell
