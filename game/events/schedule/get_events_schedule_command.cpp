/*
 * Asks for a schedule with a POST request and reads the XML reply step by step into one record.
 * The record fills as the reading goes on, so an early return hands back what was read up to
 * there, with its event list unset. The order of the steps therefore decides what a partial reply
 * yields: first the id, then the start time, the active flag and last the events.
 */
#include "game/events/schedule/get_events_schedule_command.h"

#include <charconv>

#include "base/text/text.h"
#include "base/xml/xml.h"
#include "game/core/log/log.h"
#include "game/core/text/strings.h"
#include "game/core/time/time_utility.h"
#include "game/network/commands/write_common_parameters_command.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"

namespace Tidewell {

namespace {

// Takes the whole text or nothing: "86400" gives 86400, while "86400s", " 86400" and "+5" give
// none, because from_chars skips no blanks and accepts no plus sign. A number too large for 64
// bits gives none as well.
std::optional<int64_t> ParseInt64(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || last != end || text.empty()) return std::nullopt;
  return value;
}

void Warn(std::string_view text) { Log::Warning(std::string(text)); }

}  // namespace

Task<EventsScheduleData> GetEventsScheduleCommand::Execute(this GetEventsScheduleCommand self) {
  RequestParameters parameters;
  co_await WriteCommonParametersCommand(parameters).Execute();
  // A blank id is left out of the request altogether.
  if (!IsBlank(self._scheduleId)) parameters[SCHEDULE_ID_KEY] = self._scheduleId;
  const std::string reply = co_await RequestBuilder::BuildPost(
                                Uri::Create("location_schedules_url"), parameters, Channel::DirectCriticalErrors,
                                RequestOptions{.RepeatsCount = 5, .RepeatTimeout = Milliseconds(1000)})
                                ->SendRequest();
  co_return self.ProcessResponse(reply);
}

EventsScheduleData GetEventsScheduleCommand::ProcessResponse(std::string_view xmlResponse) const {
  EventsScheduleData schedule;
  // Stands until the reply names an id, so a reply without a schedule still answers under the id
  // that was asked for.
  schedule.Id = _scheduleId;

  // A reply that was cut short or garbled is no answer at all: it must not read as a schedule that was switched off.
  const XmlElement data = XmlElement::Parse(xmlResponse);
  if (data.Name() != DATA_KEY) throw FormatError("[GetEventsScheduleCommand] Schedule data key not found!");

  const auto element = data.Child(SCHEDULE_KEY);
  if (!element) {
    Warn("[GetEventsScheduleCommand] Schedule key not found or schedule is disabled!");
    // IsActive is still false here, which is what makes the record read as a disabled schedule.
    return schedule;
  }
  const auto id = element->Attribute(ID_KEY);
  if (!id) {
    Warn("[GetEventsScheduleCommand] Schedule id key not found!");
    return schedule;
  }
  schedule.Id = *id;
  if (IsBlank(*id)) {
    Warn("[GetEventsScheduleCommand] Schedule id value is null!");
    return schedule;
  }
  const auto startTime = element->Attribute(START_TIME_KEY);
  if (!startTime) {
    Warn("[GetEventsScheduleCommand] Schedule startTime key not found!");
    return schedule;
  }
  schedule.StartTime = ToDateTime(ToUInt32(*startTime));
  const auto active = element->Attribute(ACTIVE_KEY);
  if (!active) {
    Warn("[GetEventsScheduleCommand] Schedule active key not found!");
    // The start time is already in the record, but without its flag the schedule stays inactive.
    return schedule;
  }
  // Trimmed first, so blanks around the flag do not matter.
  schedule.IsActive = ToBool(Trim(*active));

  std::vector<EventScheduleData> events;
  // Skipped events leave no gap: when the second of three is bad, the third gets index 1.
  for (const XmlElement& event : element->Children(EVENT_KEY)) {
    const auto eventId = event.Attribute(ID_KEY);
    if (!eventId) {
      Warn("[GetEventsScheduleCommand] id not found!");
      continue;
    }
    if (IsBlank(*eventId)) {
      Warn("[GetEventsScheduleCommand] id is null!");
      continue;
    }
    const auto uid = event.Attribute(UID_KEY);
    if (!uid) {
      Warn("[GetEventsScheduleCommand] uid not found!");
      continue;
    }
    if (IsBlank(*uid)) {
      Warn("[GetEventsScheduleCommand] uid is null!");
      continue;
    }
    const auto durationText = event.Attribute(DURATION_KEY);
    if (!durationText) {
      // The uid is known from here on, so the warnings can name the event.
      Warn("[GetEventsScheduleCommand] Location('" + *uid + "'). Duration not found!");
      continue;
    }
    const auto duration = ParseInt64(*durationText);
    if (!duration) {
      Warn("[GetEventsScheduleCommand] Location('" + *uid + "'). Duration value is not long!");
      continue;
    }
    events.push_back({.Uid = *uid, .Id = *eventId, .Duration = *duration});
  }
  // Assigned even when nothing was collected, which sets this return apart from the earlier ones.
  schedule.Events = std::move(events);
  return schedule;
}

}  // namespace Tidewell
