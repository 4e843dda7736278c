/*
 * Removes members from the wrapped Json itself, so that each removal shows in the caller's object.
 * A key that isn't there is no error.
 */
#include "game/profile/state/state_object_wrapper.h"

#include "base/diagnostics/errors.h"

namespace Tidewell {

StateObjectWrapper StateObjectWrapper::RemoveEventLocationBindings() const {
  Json* const locations = _stateObject.Find("event_locations");
  if (!locations) return *this;

  // The loop sees each location as const, so Find fetches it again for writing. Only the nested
  // objects change, not the set of locations being walked.
  for (const auto& [uid, location] : locations->Members()) {
    if (!location.IsObject()) throw FormatError("The event location " + uid + " is no object");
    StateObjectWrapper(*locations->Find(uid))
        .Without({"competitionRoomID", "competitionLastSeenScore", "competitionUserID"});
  }
  return *this;
}

std::optional<Json> StateObjectWrapper::TryGet(std::string_view key) const {
  const Json* const member = _stateObject.Find(key);
  if (!member) return std::nullopt;
  return *member;
}

StateObjectWrapper StateObjectWrapper::Without(std::initializer_list<std::string_view> keys) const {
  for (const std::string_view key : keys) _stateObject.Remove(key);
  return *this;
}

}  // namespace Tidewell
