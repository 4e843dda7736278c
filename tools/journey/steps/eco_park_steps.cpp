#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "game/core/session/session.h"
#include "game/eco_park/animals/animal_object.h"
#include "game/eco_park/animals/animals_house_state.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/states/state.h"
#include "tools/journey/journey_step.h"
#include "tools/journey/player.h"

namespace Tidewell {

// `expect the animals walk clear for 20s`: the park's animals are watched while they walk, every fifth of a second,
// and none may stand on a cell of an item other than its own house. It fails when no animal walks at all.
JOURNEY_STEP(ExpectAnimalsWalkClear, "expect the animals walk clear for") {
  const TimeSpan duration = words.Duration();
  int watched = 0;
  for (TimeSpan passed{}; passed < duration; passed += 200ms) {
    Player::Wait(200ms);
    const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
    if (!provider) throw Error("no map is loaded");
    for (const auto& house : provider->GetLocationItems()) {
      const auto state = As<AnimalsHouseState>(house->ActiveState());
      if (!state) continue;
      for (const auto& animal : state->AnimalObjects()) {
        ++watched;
        const Vector2Int cell = animal->AxialPosition();
        for (const auto& item : provider->GetLocationItemsByPosition(cell))
          if (item != house)
            throw Error(
                Format("an animal of the {} stands on the {} at {},{}", house->Uid(), item->Uid(), cell.X, cell.Y));
      }
    }
  }
  if (watched == 0) throw Error("no animal walks in the park");
}

}  // namespace Tidewell
