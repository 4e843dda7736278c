/*
 * Raises a narrative trigger at each UserLevel::Increased message, from OnInitialize, which takes
 * the subscription, until OnRelease, which resets it.
 */
#include "game/economy/levels/user_level_messages.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

// The player has gained a level.
class LevelIncreasedTrigger final : public BaseTrigger {
  void OnInitialize() override {
    _subscription = Message::UserLevel::Increased::Subscribe(this, [this] { Raise(); }, Priority());
  }

  void OnRelease() override { _subscription.Reset(); }

  Subscription _subscription;

  STORED(LevelIncreasedTrigger, BaseTrigger);
};

REGISTER_STORED(LevelIncreasedTrigger);

}  // namespace Tidewell
