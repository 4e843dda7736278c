#pragma once

#include "base/events/subscription.h"
#include "base/object/object.h"

namespace Tidewell {

class TextTarget;
class Timer;

// Gives a text's "time" tag what is left on the timer, and refreshes it at every tick until the subscription is
// dropped.
Subscription ShowTimeLeft(const Ref<TextTarget>& text, const Ref<Timer>& timer);

}  // namespace Tidewell
