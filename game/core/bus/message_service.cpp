/*
 * Delivers what was queued before the service ran, then drains the queue each frame until the
 * release empties the bus.
 */
#include "game/core/bus/message_service.h"

#include "engine/loop/loop.h"
#include "game/core/bus/message_bus.h"

namespace Tidewell {

REGISTER_STORED(MessageService);

Task<> MessageService::OnRun() {
  MessageBus::DeliverQueue();
  _drain = Loop::On(Stage::Frame).Subscribe(&MessageBus::DeliverQueue);
  return {};
}

void MessageService::OnRelease() {
  _drain.Reset();
  MessageBus::Clear();
}

}  // namespace Tidewell
