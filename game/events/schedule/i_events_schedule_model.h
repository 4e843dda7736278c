#pragma once

#include "game/events/schedule/events_schedule_state.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// The events schedule as the player's state keeps it.
class IEventsScheduleModel : public virtual IModel {
public:
  virtual EventsScheduleState State() const = 0;
};

}  // namespace Tidewell
