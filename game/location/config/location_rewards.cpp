/*
 * Collects the goods a leaderboard place earns from stored bands of places, and names a band by
 * its range.
 */
#include "game/location/config/location_rewards.h"

#include "base/text/format.h"

namespace Tidewell {

std::string PlaceBandReward::Name() const { return Format("[from {0} to {1}]", _placeCondition.X, _placeCondition.Y); }

std::vector<ConsumableInfo> PlaceBandReward::OfPlace(const std::vector<Ref<PlaceBandReward>>& bands, int place) {
  std::vector<ConsumableInfo> goods;
  for (const auto& band : bands) {
    if (!band) continue;
    const Vector2Int places = band->PlaceCondition();
    // Bands may overlap: with 1 to 3 and 3 to 10, place 3 gets the goods of both.
    if (places.X <= place && place <= places.Y)
      goods.insert(goods.end(), band->ConsumableItems().begin(), band->ConsumableItems().end());
  }
  return goods;
}

REGISTER_STORED(PlaceBandReward);

}  // namespace Tidewell
