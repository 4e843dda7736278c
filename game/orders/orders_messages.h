#pragma once

#include <optional>
#include <string>

#include "game/analytics/events/complete_order_container.h"
#include "game/core/bus/base_message.h"

namespace Tidewell {
enum class BeachEventType;
class ILocationItemModel;
}  // namespace Tidewell

// Orders and their rewards.
namespace Tidewell::Message::Orders {

struct RewardReceived : BaseMessage<RewardReceived> {
  CompleteOrderContainer CompletionData;
};

namespace Boat {
struct ScreenButtonClicked : BaseMessage<ScreenButtonClicked> {};
}  // namespace Boat

}  // namespace Tidewell::Message::Orders

namespace Tidewell::Message::Other {
struct BeachEvent : BaseMessage<BeachEvent> {
  BeachEventType Type{};
  std::string CustomerId;
  std::optional<bool> Finished;
};
struct PaddlerArrive : BaseMessage<PaddlerArrive> {
  Ref<ILocationItemModel> LocationItemModel;
};
}  // namespace Tidewell::Message::Other
