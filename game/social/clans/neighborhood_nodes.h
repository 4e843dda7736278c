#pragma once

#include "base/events/subscription.h"
#include "game/narrative/nodes/base_condition.h"
#include "game/narrative/nodes/base_trigger.h"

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

// The player is in a valid clan.
class NeighborhoodIsValidCondition final : public BaseCondition {
  void OnInitialize() override;
  Task<CheckResult> OnCheck(bool passive) override;

  Ref<INeighborhoodService> _neighborhoodService;

  STORED(NeighborhoodIsValidCondition, BaseCondition);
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
