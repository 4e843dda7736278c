/*
 * Defines the messages that tell the rest of the game about consumables; each carries its data by
 * itself, so a listener need not know the command that published it.
 */
#pragma once

#include <vector>

#include "game/core/bus/base_message.h"
#include "game/economy/consumables/consumable_change_reason.h"

namespace Tidewell {
class ConsumableConfig;
class IConsumableConfig;
class ItemConsumableConfig;
}  // namespace Tidewell

// Counts that changed, were spent or fell short, and the goods lens.
namespace Tidewell::Message::Other {

struct UpdateConsumables : BaseMessage<UpdateConsumables> {
  struct Change {
    Ref<IConsumableConfig> Config;
    int PreviousCount = 0;
    int CurrentCount = 0;
  };
  std::vector<Change> Consumables;
  ConsumableChangeReason Reason;
};
struct SpentConsumables : BaseMessage<SpentConsumables> {
  struct Spent {
    Ref<ItemConsumableConfig> Config;
    // Above 0 for goods taken: a payment of 5 is sent as 5, not -5.
    int Count = 0;
  };
  std::vector<Spent> Consumables;
};
struct NotEnoughConsumables : BaseMessage<NotEnoughConsumables> {
  struct Shortage {
    Ref<ItemConsumableConfig> Config;
    // The part that is lacking, while `Count` is the whole requirement: 4 held of 10 gives 6 and
    // 10.
    int DeltaCount = 0;
    int Count = 0;
  };
  std::vector<Shortage> Consumables;
};
struct ConsumableLens : BaseMessage<ConsumableLens> {
  Ref<ItemConsumableConfig> Config;
};
struct LensClickedMessage : BaseMessage<LensClickedMessage> {
  Ref<ConsumableConfig> Config;
};

}  // namespace Tidewell::Message::Other
