#pragma once

#include "game/analytics/events/complete_order_container.h"
#include "game/core/bus/base_message.h"

// Orders and their rewards.
namespace Tidewell::Message::Orders {

struct RewardReceived : BaseMessage<RewardReceived> { CompleteOrderContainer CompletionData; };

namespace Boat {
struct ScreenButtonClicked : BaseMessage<ScreenButtonClicked> {};
}  // namespace Boat

}  // namespace Tidewell::Message::Orders
