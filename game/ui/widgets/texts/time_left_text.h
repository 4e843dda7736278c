#pragma once

#include "base/events/subscription.h"
#include "base/object/object.h"

namespace Tidewell {

class TextTarget;
class Timer;

// Gives a text's "time" tag what is left on the timer, and refreshes it at every tick until the subscription is
// dropped.
Subscription ShowTimeLeft(const Ref<TextTarget>& text, const Ref<Timer>& timer);

// The countdown of a popup or a panel: writes what is left on the timer into the text, now and at every tick, until
// the subscription is dropped. Either may be null, which shows nothing.
Subscription ShowCountdown(const Ref<TextTarget>& text, const Ref<Timer>& timer);

}  // namespace Tidewell
