/*
 * Shows the time left until the end date in its model, using a timer that the element creates for
 * itself.
 */
#pragma once

#include "base/events/subscription.h"
#include "base/time/date_time.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class TextTarget;
class Timer;

class LocationTimerElementModel final : public BaseUiElementModel {
public:
  DateTime LocationEndTime;
};

// Counts down to a location's end.
class LocationTimerElement final : public BaseUiElement<LocationTimerElementModel> {
protected:
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;

private:
  Ref<TextTarget> _timerText;

  Ref<Timer> _timer;
  // Holds the link between timer and text; OnDestroyElement empties it to end the updates.
  Subscription _ticks;

  STORED(LocationTimerElement, BaseUiElement, _timerText);
};

}  // namespace Tidewell
