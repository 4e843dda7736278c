/*
 * Turns the scheduling kind of an event into its stored text and back through one table, so the
 * two directions agree. The match is exact: "calendar" is found, "Calendar" reads as Default.
 */
#include "game/location/lifecycle/event_handler_type.h"

namespace Tidewell {
namespace {

constexpr std::pair<EventHandlerType, std::string_view> EventHandlerTexts[] = {
    {EventHandlerType::Calendar, "calendar"},
    {EventHandlerType::CalendarSpecial, "calendar_special"},
    {EventHandlerType::Individual, "individual"},
};

}  // namespace

EventHandlerType EventHandlerTypeConverter::ToEnum(std::string_view text) {
  for (const auto& [type, name] : EventHandlerTexts)
    if (name == text) return type;
  return EventHandlerType::Default;
}

std::string EventHandlerTypeConverter::ToString(std::optional<EventHandlerType> value) {
  // An empty optional equals no entry, so it falls through to "default" as well.
  for (const auto& [type, name] : EventHandlerTexts)
    if (type == value) return std::string(name);
  return "default";
}

}  // namespace Tidewell
