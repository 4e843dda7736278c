#pragma once

#include "game/analytics/events/session_event_type.h"
#include "game/analytics/trackers/analytics_systems.h"
#include "game/core/bus/base_message.h"

namespace Tidewell {
class IAnalyticsEventContainer;
}  // namespace Tidewell

// Asks for an event to be sent to some of the trackers.
namespace Tidewell::Message {

struct Analytics : BaseMessage<Analytics> {
  AnalyticsSystems Receivers{};
  Ref<IAnalyticsEventContainer> MessageData;
};

}  // namespace Tidewell::Message

namespace Tidewell::Message::Other {
struct SessionEvent : BaseMessage<SessionEvent> {
  SessionEventType Type{};
};
}  // namespace Tidewell::Message::Other
