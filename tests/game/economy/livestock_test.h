#pragma once

#include "game/location_items/states/state.h"
#include "tests/support/items_test.h"

namespace Tidewell {

// A well-off player, with a free corner of the town for animals, trees and hives.
class LivestockTest : public ItemsTest {
protected:
  static constexpr Vector2Int Here{32, 32};
  static constexpr Vector2Int Beside{36, 32};

  void SetUp() override {
    StartWithState(R"({ "locations": { "town": { "state": "started" } }, "consumables": { "level": 12, "coin": 1000,
      "diamond": 50, "chicken_feed": 2, "carrot": 9, "barn_capacity": 75, "silo_capacity": 100 } })");
  }

  template <class T>
  static Ref<T> StateOf(const std::string& uid) {
    return Cast<T>(Item(uid)->RawState());
  }
};

}  // namespace Tidewell
