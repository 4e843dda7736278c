#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/narrative/nodes/base_trigger.h"
#include "game/social/clans/neighborhood_messages.h"

namespace Tidewell {

// The player has given a piece to a clan member's help request: of `_consumableConfig` when that is set.
class ChatDonateTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _disposable = Message::Neighborhood::FinishedHelp::Subscribe(
        this,
        [this](const Message::Neighborhood::FinishedHelp& help) {
          if (_consumableConfig && (!help.Consumable || help.Consumable->Uid() != _consumableConfig->Uid())) return;
          Raise();
        },
        Priority());
  }
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  Ref<ConsumableConfig> _consumableConfig;

  STORED(ChatDonateTrigger, BaseTrigger, _consumableConfig);
};
REGISTER_STORED(ChatDonateTrigger);

}  // namespace Tidewell
