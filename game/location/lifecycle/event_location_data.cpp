/*
 * Builds the log line for a list of event runs; null records are skipped and every other one ends
 * with its own bar, so a list of nulls gives just "|".
 */
#include "game/location/lifecycle/event_location_data.h"

#include "base/object/enum.h"

namespace Tidewell::EventLocationDataExtensions {

std::string Dump(const std::vector<Ref<EventLocationData>>& records) {
  if (records.empty()) return {};
  std::string line = "|";
  for (const auto& record : records) {
    if (!record) continue;
    line += "uid:" + record->Uid + ",version:" + std::to_string(record->Version) +
            ",type:" + std::string(EnumName(record->LocationType)) + ",start_time:" + record->StartTime.ToText() +
            ",end_time:" + record->EndTime.ToText() + "|";
  }
  return line;
}

}  // namespace Tidewell::EventLocationDataExtensions
