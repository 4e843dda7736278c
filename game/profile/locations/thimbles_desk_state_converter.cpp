/*
 * Translates the desk's state to and from its stored word, and falls back to idle, with an error
 * in the log, for a value outside the three known ones.
 */
#include "game/profile/locations/thimbles_desk_state_converter.h"

#include "base/text/text.h"
#include "game/core/log/log.h"

namespace Tidewell {

ThimblesDeskState ThimblesDeskStateConverter::ToEnum(const std::string& value) {
  if (value == "idle") return ThimblesDeskState::Idle;
  if (value == "wait") return ThimblesDeskState::Wait;
  if (value == "away") return ThimblesDeskState::Away;
  LogUnknownArgumentError("value", value);
  return ThimblesDeskState::Idle;
}

std::string ThimblesDeskStateConverter::ToString(ThimblesDeskState value) {
  switch (value) {
    case ThimblesDeskState::Idle:
      return "idle";
    case ThimblesDeskState::Wait:
      return "wait";
    case ThimblesDeskState::Away:
      return "away";
    // Initial has no stored word: it leaves the switch, is logged and is written as "idle", so it
    // reads back as Idle.
    case ThimblesDeskState::Initial:
      break;
  }
  LogUnknownArgumentError("value", EnumName(value));
  return "idle";
}

}  // namespace Tidewell
