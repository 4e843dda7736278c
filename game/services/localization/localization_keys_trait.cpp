#include "game/services/localization/localization_keys_trait.h"

#include "game/core/global/localization_constants.h"

namespace Tidewell {

std::string TownItemNameKey(const Ref<IConfig>& config, const std::string& uid) {
  namespace Masks = Global::Localization::Masks;
  const auto trait = config ? config->TryGetTrait<ILocalizationKeysTrait>() : nullptr;
  return trait ? trait->NameKey() : Masks::GetKey(Masks::TOWN_ITEM_NAME, uid);
}

REGISTER_STORED(LocalizationKeysTrait);

}  // namespace Tidewell
