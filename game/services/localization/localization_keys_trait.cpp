#include "game/services/localization/localization_keys_trait.h"

#include "base/text/text.h"
#include "game/core/global/localization_constants.h"

namespace Tidewell {

std::string TownItemNameKey(const Ref<IConfig>& config, const std::string& uid) {
  namespace Masks = Global::Localization::Masks;
  const auto trait = config ? config->TryGetTrait<ILocalizationKeysTrait>() : nullptr;
  return trait ? trait->NameKey() : Masks::GetKey(Masks::TOWN_ITEM_NAME, uid);
}

// A trait without its key would label the item with an empty name.
std::vector<std::string> LocalizationKeysTrait::Validate() const {
  if (IsBlank(_nameKey)) return {"_nameKey: LocalizationKeysTrait needs the key of the name"};
  return {};
}

REGISTER_CHECKED_STORED(LocalizationKeysTrait);

}  // namespace Tidewell
