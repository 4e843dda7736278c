#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "game/events/schedule/events_schedule_type.h"

namespace Tidewell {

// One event of a schedule: which location runs, under which id, and for how many seconds.
struct EventScheduleData {
  static constexpr char UID_KEY[] = "uid";
  static constexpr char ID_KEY[] = "id";
  static constexpr char DURATION_KEY[] = "duration";

  std::string Uid;
  std::string Id;
  int64_t Duration = 0;

  static EventScheduleData FromJson(const Json& json);
  Json ToJson() const;

  // "<id>_<uid>".
  std::string ToString() const;
  size_t Hash() const;
  // A record whose uid or id is blank equals nothing, not even itself.
  bool Equals(const EventScheduleData* other) const;
  bool operator==(const EventScheduleData& other) const { return Equals(&other); }
};

// A schedule as the server sent it.
struct EventsScheduleData {
  bool IsActive = false;
  std::string Id;
  EventsScheduleType Type = EventsScheduleType::IndividualAuto;
  DateTime StartTime = DateTime::Min();
  // None when the reply stopped before its events; an empty list when it had none that could be read.
  std::optional<std::vector<EventScheduleData>> Events;
};

}  // namespace Tidewell
