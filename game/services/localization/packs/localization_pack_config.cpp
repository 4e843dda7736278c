/*
 * Finds a language's text configs in a pack and lists the assets that the pack refers to. Look-ups
 * by language go through FindEntry, so the first entry of a language is the one that counts.
 */
#include "game/services/localization/packs/localization_pack_config.h"

#include <algorithm>

#include "base/text/format.h"
#include "game/core/log/log.h"

namespace Tidewell {

REGISTER_STORED(LocalizationPackConfig);

std::vector<AssetReference> LocalizationPackConfig::ReferencesFor(Language language) const {
  const LocalizationsForLanguage* entry = FindEntry(language);
  return entry ? entry->LocalizationAssetReferences() : std::vector<AssetReference>();
}

// Covers all languages, not just the current one, and leaves out references that are not set.
std::vector<AssetUid> LocalizationPackConfig::GetAssets() const {
  std::vector<AssetUid> assets;
  for (const LocalizationsForLanguage& entry : _localizations)
    for (const AssetReference& reference : entry.LocalizationAssetReferences())
      if (reference.IsSet()) assets.emplace_back(reference);
  if (_font.IsSet()) assets.emplace_back(_font);
  return assets;
}

void LocalizationPackConfig::Validate() const {
  for (const Language language : EnumValues<Language>())
    if (!FindEntry(language))
      Log::Error(Format("Localization config for {0} is missing. Config uid: {1}", EnumName(language), Uid()));
}

// The pointer leads into `_localizations`, so it holds only while that list is unchanged.
const LocalizationsForLanguage* LocalizationPackConfig::FindEntry(Language language) const {
  const auto entry = std::ranges::find(_localizations, language, &LocalizationsForLanguage::GetLanguage);
  return entry == _localizations.end() ? nullptr : &*entry;
}

}  // namespace Tidewell
