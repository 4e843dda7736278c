/*
 * Works out who carries what, on the caller's snapshots alone. The landing places are listed and
 * shuffled once, and CarryOnce then goes through that same list for each interval until nothing
 * moves.
 */
#include "game/economy/insects/insect_production.h"

#include <algorithm>

#include "game/core/collections/random_picks.h"

namespace Tidewell {

namespace {

struct PlantSlot {
  InsectPlant* Plant;
  uint32_t Id;
};

// The slots point into the caller's vector, which must not be resized while they are in use.
std::vector<PlantSlot> FindPlantSlots(std::vector<InsectPlant>& plants) {
  std::vector<PlantSlot> slots;
  for (InsectPlant& plant : plants)
    for (int id = 0; id < plant.Slots; ++id) slots.push_back({&plant, static_cast<uint32_t>(id)});
  ShuffleSelf(slots);
  return slots;
}

void CarryOnce(std::vector<InsectHouse>& houses, const std::vector<PlantSlot>& slots, std::vector<InsectTrip>& trips) {
  // One position is shared by all houses and only moves forward, which limits each place to one
  // unit per interval.
  auto slot = slots.begin();
  for (InsectHouse& house : houses) {
    for (uint32_t insect = 0; insect < house.Insects && !house.IsFull(); ++insect, ++slot) {
      slot = std::find_if(slot, slots.end(), [](const PlantSlot& each) { return each.Plant->Resource > 0; });
      if (slot == slots.end()) return;
      InsectPlant& plant = *slot->Plant;
      plant.IsChanged = house.IsChanged = true;
      trips.push_back({plant.ItemId, slot->Id, --plant.Resource, house.Uid, insect, ++house.ResourcesCount});
    }
  }
}

}  // namespace

std::vector<InsectTrip> CarryResources(std::vector<InsectHouse>& houses, std::vector<InsectPlant>& plants,
                                       int64_t intervals) {
  const auto slots = FindPlantSlots(plants);
  std::vector<InsectTrip> trips;
  for (int64_t interval = 0; interval < intervals; ++interval) {
    const size_t before = trips.size();
    CarryOnce(houses, slots, trips);
    // Stocks only fall and houses only fill, so after an interval without a trip no later one can
    // have any.
    if (trips.size() == before) break;
  }
  return trips;
}

uint32_t ToProductionStamp(DateTime time) {
  return static_cast<uint32_t>(std::chrono::floor<Seconds>(time - DateTime::UnixEpoch()).count());
}

}  // namespace Tidewell
