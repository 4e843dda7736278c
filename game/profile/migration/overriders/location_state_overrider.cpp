/*
 * Answers for a location's state and makes it up where the legacy document has none. A path
 * without a parent has no stored place, so its state is judged by whether the consumable path
 * exists, and writes and removals there are ignored. Inspect stays the inherited version, which
 * goes through Read, because a made-up value lies nowhere in the document.
 */
#include "game/location/lifecycle/location_state.h"
#include "game/profile/migration/overriders/value_overrider.h"
#include "game/profile/pipes/pipe_utility.h"

namespace Tidewell {

// The legacy client stored no state for the town: this works it out from what the player has.
class LocationStateOverrider final : public BaseValueOverrider {
  std::optional<Json> Read(const OverriddenValue& place, const std::type_info&) const override {
    const IPipe& pipe = *place.Pipe;
    const std::string location = PipeUtility::ParentOf(place.LegacyPath);
    // A legacy path of a single key, such as "state", has an empty parent and gets Started or Idle
    // here, never nothing.
    if (location.empty())
      return TextOf(pipe.IsPathExist(_levelConsumablePath) ? LocationState::Started : LocationState::Idle);
    if (!pipe.IsPathExist(location)) return std::nullopt;

    const bool isPlayedTown = location == _locationTownPath && pipe.IsPathExist(location + ".startedTime");
    // A town with a startedTime but no state counts as Started; a stored state takes precedence.
    if (isPlayedTown && !pipe.IsPathExist(place.LegacyPath)) return TextOf(LocationState::Started);
    return pipe.Read<std::string>(place.LegacyPath);
  }

  void Write(const OverriddenValue& place, const PipeValue& value) const override {
    if (HasLocation(place)) BaseValueOverrider::Write(place, value);
  }

  void Remove(const OverriddenValue& place) const override {
    if (HasLocation(place)) BaseValueOverrider::Remove(place);
  }

  static bool HasLocation(const OverriddenValue& place) { return !PipeUtility::ParentOf(place.LegacyPath).empty(); }
  static Json TextOf(LocationState state) { return LocationStateConverter::ToString(state); }

  std::string _levelConsumablePath;
  std::string _locationTownPath;

  STORED(LocationStateOverrider, Object, _levelConsumablePath, _locationTownPath);
};

REGISTER_STORED(LocationStateOverrider);

}  // namespace Tidewell
