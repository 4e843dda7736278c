#pragma once

#include "game/core/configs/asset_uid.h"
#include "game/core/configs/base_config.h"
#include "game/services/localization/language.h"

namespace Tidewell {

// The configs that hold a pack's texts in one language.
class LocalizationsForLanguage {
public:
  Language GetLanguage() const { return _language; }
  const std::vector<AssetReference>& LocalizationAssetReferences() const { return _references; }

private:
  Language _language = Language::EN;
  std::vector<AssetReference> _references;

  STORED_RECORD(_language, _references);
};

// Texts in every language that are added to the localisation service together. The pack builder writes the packs.
class LocalizationPackConfig final : public BaseConfig, public IAssetsHolder {
public:
  const std::vector<LocalizationsForLanguage>& Localizations() const { return _localizations; }
  const AssetReference& Font() const { return _font; }

  // Those of the language's first entry; none when the pack lacks the language.
  std::vector<AssetReference> ReferencesFor(Language language) const;

  std::vector<AssetUid> GetAssets() const override;

  // Logs an error for each language that is missing.
  void Validate() const;

private:
  const LocalizationsForLanguage* FindEntry(Language language) const;

  std::vector<LocalizationsForLanguage> _localizations;
  AssetReference _font;

  STORED(LocalizationPackConfig, BaseConfig, _localizations, _font);
};

}  // namespace Tidewell
