#include "game/events/eco_park/eco_park_model.h"

#include <algorithm>

#include "base/json/json.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/pipes/i_pipe.h"
#include "game/profile/player/strings_collection_model.h"

namespace Tidewell {

REGISTER_STATE_MODEL(EcoParkModel, "ecopark");

Ref<IStringsCollectionModel> EcoParkModel::UnlockedRegions() const {
  const std::string path = PathOf(UNLOCKED_REGIONS_KEY);
  // A list with something else than texts in it is damage: read as empty, the next unlock would write over it.
  const Json stored = Pipe()->Read<Json>(path);
  if (!stored.IsNull()) {
    const bool isTexts =
        stored.IsArray() && std::ranges::all_of(stored.Items(), [](const Json& uid) { return uid.IsString(); });
    if (!isTexts) Pipe()->ThrowDamage(path, "it is no list of region uids");
  }
  return New<StringsCollectionModel>(path, Pipe());
}

}  // namespace Tidewell
