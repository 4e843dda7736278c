#pragma once

#include "game/core/bus/base_message.h"

namespace Tidewell {
class IConsumableConfig;
}  // namespace Tidewell

// The daily gift boat and its cups game.
namespace Tidewell::Message::DailyBoat {

struct Show : BaseMessage<Show> {};
struct Hide : BaseMessage<Hide> {};
struct Update : BaseMessage<Update> {};
struct CupOpened : BaseMessage<CupOpened> {
  uint32_t ShufflesCount = 0;
};
struct RewardReceived : BaseMessage<RewardReceived> {
  Ref<IConsumableConfig> ReceivedConsumable;
};

}  // namespace Tidewell::Message::DailyBoat
