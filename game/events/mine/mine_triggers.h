#pragma once

#include "base/events/subscription.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

// Ore has been dug out of the old mine's rock. During the raise it offers the amount.
class MineCollectOreTrigger final : public BaseTrigger, public virtual IValueProvider<int> {
public:
  int Value() const override { return _amount; }

private:
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  int _amount = 0;

  STORED(MineCollectOreTrigger, BaseTrigger);
};

}  // namespace Tidewell
