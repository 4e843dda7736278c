#pragma once

#include <vector>

#include "base/time/date_time.h"
#include "game/events/schedule/events_schedule_data.h"
#include "game/events/schedule/events_schedule_state.h"
#include "game/events/schedule/events_schedule_type.h"
#include "game/profile/models/base_model.h"

namespace Tidewell {

// The events schedule that the player runs, as the state keeps it: which one, how far it has come, which of its
// events is current and which one waits next.
class IEventsScheduleModel : public virtual IModel {
public:
  virtual EventsScheduleType Type() const = 0;
  virtual void SetType(EventsScheduleType type) = 0;
  virtual EventsScheduleState State() const = 0;
  virtual void SetState(EventsScheduleState state) = 0;
  virtual std::string Id() const = 0;
  virtual void SetId(const std::string& id) = 0;
  virtual DateTime StartedTime() const = 0;
  virtual void SetStartedTime(DateTime time) = 0;
  virtual DateTime StartTime() const = 0;
  virtual void SetStartTime(DateTime time) = 0;
  // An empty list when none is stored. Setting none removes it.
  virtual std::vector<EventScheduleData> Events() const = 0;
  virtual void SetEvents(std::optional<std::vector<EventScheduleData>> events) = 0;
  virtual int EventIndex() const = 0;  // -1 when there is no current event.
  virtual void SetEventIndex(int index) = 0;
  virtual std::string EventId() const = 0;
  virtual void SetEventId(const std::string& id) = 0;
  virtual std::string EventUid() const = 0;
  virtual void SetEventUid(const std::string& uid) = 0;
  virtual int64_t EventDuration() const = 0;  // In seconds.
  virtual void SetEventDuration(int64_t seconds) = 0;
  virtual std::string NextEventId() const = 0;
  virtual void SetNextEventId(const std::string& id) = 0;
  virtual std::string NextEventUid() const = 0;
  virtual void SetNextEventUid(const std::string& uid) = 0;
};

}  // namespace Tidewell
