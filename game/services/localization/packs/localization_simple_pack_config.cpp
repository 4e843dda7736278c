/*
 * Looks up texts that are stored inside the pack itself, so no further asset is loaded; each
 * language builds its map on first use.
 */
#include "game/services/localization/packs/localization_simple_pack_config.h"

namespace Tidewell {

REGISTER_STORED(LocalizationLanguageItem);
REGISTER_STORED(LocalizationSimplePackConfig);
REGISTER_STORED(NativeErrorLocalizationConfig);

const TextsByKey& LocalizationLanguageItem::Localization() const {
  if (!_localizationDictionary) _localizationDictionary = ToTextsByKey(_localizationData);
  return _localizationDictionary.value();
}

std::string LocalizationLanguageItem::GetLocalized(const std::string& key) const {
  const auto text = Localization().find(key);
  return text == Localization().end() ? key : text->second;
}

// The first item of the language wins. Items are dereferenced unchecked, so the list must hold no
// null.
Ref<LocalizationLanguageItem> LocalizationSimplePackConfig::FindLocalization(Language language) const {
  for (const auto& item : _languages)
    if (item->GetLanguage() == language) return item;
  return nullptr;
}

}  // namespace Tidewell
