#pragma once

#include <string>

#include "base/async/task.h"
#include "game/events/schedule/events_schedule_data.h"

namespace Tidewell {

// Asks the schedule server for one events schedule.
class GetEventsScheduleCommand {
public:
  static constexpr char DATA_KEY[] = "data";
  static constexpr char SCHEDULE_KEY[] = "schedule";
  static constexpr char EVENT_KEY[] = "event";
  static constexpr char ID_KEY[] = "id";
  static constexpr char UID_KEY[] = "uid";
  static constexpr char START_TIME_KEY[] = "startTime";
  static constexpr char ACTIVE_KEY[] = "active";
  static constexpr char DURATION_KEY[] = "duration";
  static constexpr char SCHEDULE_ID_KEY[] = "schedule_id";

  explicit GetEventsScheduleCommand(std::string scheduleId) : _scheduleId(std::move(scheduleId)) {}

  Task<EventsScheduleData> Execute(this GetEventsScheduleCommand self);

  // A reply that is no document, or no `data`, is a FormatError, as is a start time or an active flag that does not
  // read: the caller keeps what it had. Without a schedule the record is that of a disabled one; a bad event is
  // skipped alone.
  EventsScheduleData ProcessResponse(std::string_view xmlResponse) const;

private:
  std::string _scheduleId;
};

}  // namespace Tidewell
