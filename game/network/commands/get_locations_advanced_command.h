#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "game/profile/player/consumable_count.h"

namespace Tidewell {

class EventLocationData;

// Asks the locations server which event locations it schedules for this player, telling it the counts of some goods,
// and reads its list into location records. An item that cannot be read is skipped alone.
class GetLocationsAdvancedCommand {
public:
  static constexpr char DATA_KEY[] = "data";
  static constexpr char ITEM_KEY[] = "item";
  static constexpr char LOCATION_UID_KEY[] = "locationUID";
  static constexpr char TYPE_KEY[] = "type";
  static constexpr char LOCATION_KEY[] = "location";
  static constexpr char ID_KEY[] = "id";
  static constexpr char LOCATION_ID_PREFIX[] = "location:";
  static constexpr char SUBTYPE_KEY[] = "subtype";
  static constexpr char EVENT_KEY[] = "event";
  static constexpr char DURATION_KEY[] = "duration";
  static constexpr char VERSION_KEY[] = "version";
  static constexpr char START_TIME_KEY[] = "locationConfigStartTime";
  static constexpr char END_TIME_KEY[] = "locationConfigEndTime";
  static constexpr char CLIENT_DATA_KEY[] = "clientData";
  static constexpr char SCHEDULE_TYPE_KEY[] = "scheduleType";

  explicit GetLocationsAdvancedCommand(ConsumableCounts consumables) : _consumables(std::move(consumables)) {}

  Task<std::vector<Ref<EventLocationData>>> Execute(this GetLocationsAdvancedCommand self);

  static Task<std::vector<Ref<EventLocationData>>> ProcessResponse(std::string reply);

private:
  ConsumableCounts _consumables;
};

}  // namespace Tidewell
