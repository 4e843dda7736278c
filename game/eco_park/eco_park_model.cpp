#include "game/eco_park/eco_park_model.h"

#include <algorithm>

#include "base/json/json.h"
#include "game/profile/models/nested_models.h"
#include "game/profile/pipes/i_pipe.h"
#include "game/profile/player/strings_collection_model.h"

namespace Tidewell {

REGISTER_STATE_MODEL(EcoParkModel, "ecopark");

Ref<IStringsCollectionModel> EcoParkModel::UnlockedRegions() const {
  ExpectRegionUids();
  return New<StringsCollectionModel>(PathOf(UNLOCKED_REGIONS_KEY), Pipe());
}

Task<> EcoParkModel::OnInitialized() {
  ExpectRegionUids();
  return {};
}

// A list with something else than texts in it is damage: read as empty, the next unlock would write over it.
void EcoParkModel::ExpectRegionUids() const {
  const std::string path = PathOf(UNLOCKED_REGIONS_KEY);
  const Json stored = Pipe()->Read<Json>(path);
  if (stored.IsNull()) return;
  const bool isTexts =
      stored.IsArray() && std::ranges::all_of(stored.Items(), [](const Json& uid) { return uid.IsString(); });
  if (!isTexts) Pipe()->ThrowDamage(path, "it is no list of region uids");
}

}  // namespace Tidewell
