/*
 * Declares a trigger tied to one event name, given in code through the constructor or read from
 * stored content, that drops its subscription when it is released.
 */
#pragma once

#include <string>

#include "base/events/subscription.h"
#include "game/narrative/nodes/base_trigger.h"

namespace Tidewell {

// A named game event has been announced.
class EventTrigger final : public BaseTrigger {
public:
  EventTrigger() = default;
  explicit EventTrigger(std::string eventName) : _eventName(std::move(eventName)) {}

private:
  void OnInitialize() override;
  void OnRelease() override { _disposable.Reset(); }

  Subscription _disposable;
  std::string _eventName;

  STORED(EventTrigger, BaseTrigger, _eventName);
};

}  // namespace Tidewell
