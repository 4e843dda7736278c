/*
 * Maps a schedule's type and state to their stored texts and back, the type by comparison with one
 * text and the state through a table.
 */
#include "game/events/schedule/events_schedule_type.h"

#include <array>

namespace Tidewell {

namespace {

constexpr std::string_view IndividualAutoText = "individual_auto";
// In the order of EventsScheduleState, whose values index the table: Started is 2, and so is the
// place of "started". A new state needs its text at the same place.
constexpr std::array<std::string_view, 4> ScheduleStateTexts{"idle", "created", "started", "closed"};

}  // namespace

EventsScheduleType EventScheduleTypeConverter::ToEnum(std::string_view text) {
  return text == IndividualAutoText ? EventsScheduleType::IndividualAuto : EventsScheduleType::Individual;
}

std::string_view EventScheduleTypeConverter::ToString(EventsScheduleType type) {
  return type == EventsScheduleType::IndividualAuto ? IndividualAutoText : "individual";
}

// The comparison is exact, so "Started" with a capital matches nothing and reads as Idle.
EventsScheduleState ConvertToScheduleState(std::string_view text) {
  for (size_t state = 0; state < ScheduleStateTexts.size(); ++state)
    if (ScheduleStateTexts[state] == text) return static_cast<EventsScheduleState>(state);
  return EventsScheduleState::Idle;
}

std::string ConvertToString(EventsScheduleState state) {
  // A negative value turns into a huge index and fails the range test too, so -1 is written as
  // "-1".
  const auto index = static_cast<size_t>(state);
  return index < ScheduleStateTexts.size() ? std::string(ScheduleStateTexts[index])
                                           : std::to_string(static_cast<int>(state));
}

}  // namespace Tidewell
