#pragma once

#include "base/events/subscription.h"
#include "game/core/messages/other_messages.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

// Ore taken from the rock; the amount of each find is its value while it is raised. Quests and the regatta's mine
// tasks count with it.
class MineCollectOreTrigger final : public BaseTrigger, public virtual IValueProvider<int> {
public:
  int Value() const override { return _amount; }

private:
  void OnInitialize() override {
    _disposable = Message::Other::MineCollectOreEvent::Subscribe(
        this,
        [this](const Message::Other::MineCollectOreEvent& message) {
          _amount = message.Amount;
          Raise();
          _amount = 0;
        },
        Priority());
  }

  void OnRelease() override { _disposable.Reset(); }

  int _amount = 0;
  Subscription _disposable;

  STORED(MineCollectOreTrigger, BaseTrigger);
};

}  // namespace Tidewell
