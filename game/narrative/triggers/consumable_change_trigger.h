#pragma once

#include <vector>

#include "base/events/subscription.h"
#include "game/economy/consumables/consumable_change_reason.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

class ConsumableConfig;

namespace Message::Other {
struct UpdateConsumables;
}

// A kind of change that a trigger turns down; a class, so that content may leave it out.
class ExcludedConsumableChangeReason final : public virtual Object {
public:
  ExcludedConsumableChangeReason() = default;
  explicit ExcludedConsumableChangeReason(ConsumableChangeReasonType type) : _consumableChangeReason{type, {}} {}

  const Tidewell::ConsumableChangeReason& ConsumableChangeReason() const { return _consumableChangeReason; }

private:
  Tidewell::ConsumableChangeReason _consumableChangeReason;

  STORED(ExcludedConsumableChangeReason, Object, _consumableChangeReason);
};

// A count went up or down for a reason that it accepts. During the raise it offers the change.
class ConsumableChangeTrigger final : public BaseTrigger, public virtual IValueProvider<int> {
public:
  ConsumableChangeTrigger() = default;
  // For tasks built in code: they count how much came or went, whichever way.
  ConsumableChangeTrigger(std::vector<Ref<ConsumableConfig>> consumableConfigs, bool onIncrease, bool onDecrease);

  int Value() const override { return _deltaValue; }

private:
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }
  void OnMessage(const Message::Other::UpdateConsumables& message);
  bool Accepts(const Tidewell::ConsumableChangeReason& reason) const;

  Subscription _disposable;
  int _deltaValue = 0;
  bool _absoluteDeltaValue = false;
  std::vector<Ref<ConsumableConfig>> _consumableConfigs;
  bool _anyConsumable = false;
  bool _onIncrease = true;
  bool _onDecrease = true;
  std::string _sharedDataKey;
  Tidewell::ConsumableChangeReason _reason;
  Ref<ExcludedConsumableChangeReason> _reasonToExclude;

  STORED(ConsumableChangeTrigger, BaseTrigger, _absoluteDeltaValue, _consumableConfigs, _anyConsumable, _onIncrease,
         _onDecrease, _sharedDataKey, _reason, _reasonToExclude);
};

}  // namespace Tidewell
