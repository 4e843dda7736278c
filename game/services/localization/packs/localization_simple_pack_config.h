#pragma once

#include <optional>

#include "game/core/configs/base_config.h"
#include "game/services/localization/language.h"
#include "game/services/localization/packs/localized_data.h"

namespace Tidewell {

// One language of a simple pack.
class LocalizationLanguageItem final : public virtual Object {
public:
  Language GetLanguage() const { return _language; }
  const TextsByKey& Localization() const;

  // The key itself when it has no text. Tags are not expanded.
  std::string GetLocalized(const std::string& key) const;

private:
  Language _language = Language::EN;
  std::vector<LocalizedData> _localizationData;
  mutable std::optional<TextsByKey> _localizationDictionary;

  STORED(LocalizationLanguageItem, Object, _language, _localizationData);
};

class ILocalizationPackConfig : public virtual Object {
public:
  // Null when the pack lacks the language.
  virtual Ref<LocalizationLanguageItem> FindLocalization(Language language) const = 0;
};

// Texts held in place, for the screens that show before the localisation service runs.
class LocalizationSimplePackConfig : public BaseConfig, public virtual ILocalizationPackConfig {
public:
  const std::vector<Ref<LocalizationLanguageItem>>& Languages() const { return _languages; }
  Ref<LocalizationLanguageItem> FindLocalization(Language language) const final;

private:
  std::vector<Ref<LocalizationLanguageItem>> _languages;

  STORED(LocalizationSimplePackConfig, BaseConfig, _languages);
};

// Its name is the address of the pack below.
class INativeErrorLocalizationConfig : public virtual ILocalizationPackConfig {};

// The texts of the error alerts and the download popup.
class NativeErrorLocalizationConfig final : public LocalizationSimplePackConfig, public INativeErrorLocalizationConfig {
  STORED(NativeErrorLocalizationConfig, LocalizationSimplePackConfig);
};

}  // namespace Tidewell
