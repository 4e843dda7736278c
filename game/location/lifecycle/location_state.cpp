/*
 * Converts between location states and their stored texts by scanning one table in both
 * directions. Idle has no row, so it is the fallback of both searches, and "idle" still reads back
 * as Idle.
 */
#include "game/location/lifecycle/location_state.h"

namespace Tidewell {
namespace {

constexpr std::pair<LocationState, std::string_view> LocationStateTexts[] = {
    {LocationState::Started, "started"},
    {LocationState::Completed, "complete"},
    {LocationState::Closed, "closed"},
    {LocationState::Disabled, "disable"},
};

}  // namespace

LocationState LocationStateConverter::ToEnum(std::string_view text) {
  for (const auto& [state, name] : LocationStateTexts)
    if (name == text) return state;
  return LocationState::Idle;
}

std::string LocationStateConverter::ToString(LocationState value) {
  for (const auto& [state, name] : LocationStateTexts)
    if (state == value) return std::string(name);
  return "idle";
}

}  // namespace Tidewell
