#pragma once

#include "base/events/subscription.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

// Ore taken from the rock; the amount of each find is its value while it is raised.
class MineCollectOreTrigger final : public BaseTrigger, public virtual IValueProvider<int> {
public:
  int Value() const override { return _amount; }

private:
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }

  int _amount = 0;
  Subscription _disposable;

  STORED(MineCollectOreTrigger, BaseTrigger);
};

}  // namespace Tidewell
