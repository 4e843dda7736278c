#include "game/events/locations/event_location_data_adapter.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace Tidewell::EventLocationDataAdapters {
namespace {

// Filled while the program starts, before any session; read only after.
struct Entry {
  int Rank;
  std::string Name;
  Maker Make;
};

std::vector<Entry>& Makers() {
  static std::vector<Entry> makers;
  return makers;
}

}  // namespace

// The order of registration depends on the linker; the rank does not.
void Register(int rank, std::string name, Maker maker) {
  auto& makers = Makers();
  const auto at = std::ranges::find_if(
      makers, [&](const Entry& entry) { return std::tie(entry.Rank, entry.Name) > std::tie(rank, name); });
  makers.insert(at, Entry{rank, std::move(name), std::move(maker)});
}

std::vector<Ref<IEventLocationDataAdapter>> CreateAll(Ref<IEventLocationsProvider> provider,
                                                      std::string releaseTrigger) {
  std::vector<Ref<IEventLocationDataAdapter>> adapters;
  for (const auto& entry : Makers()) adapters.push_back(entry.Make(provider, releaseTrigger));
  return adapters;
}

}  // namespace Tidewell::EventLocationDataAdapters
