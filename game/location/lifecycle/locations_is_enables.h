#pragma once

#include <string>

#include "base/async/task.h"

namespace Tidewell {

// Whether the event locations have been opened to the player: by the stored flag, by an event location that has ever
// left Idle, or by the quest that opens them, stored or running.
class LocationsIsEnables {
public:
  static constexpr const char* AVAILABILITY_KEY = "expeditions_available";
  static constexpr const char* AVAILABILITY_REQUIRED_VALUE = "true";
  static constexpr const char* LOCATION_QUEST = "quest:location_1_open_tutorial";

  Task<bool> Execute(this LocationsIsEnables self);

  // The cohort of the updated tutorial opens them with a quest of its own.
  static std::string GetLocationQuestUid();
};

}  // namespace Tidewell
