#pragma once

#include <string>
#include <vector>

#include "base/stored/asset_reference.h"
#include "game/core/services/i_service.h"
#include "game/services/localization/language.h"
#include "game/services/localization/localization_tag.h"

namespace Tidewell {

class LocalizationPackConfig;

// Turns keys into texts of the current language.
class ILocalizationService : public ServiceInterface<ILocalizationService> {
public:
  // After every SetLanguage that succeeded; not for the language of the start.
  virtual Event<>& LanguageChangedEvent() = 0;

  virtual Language GetSystemLanguage() const = 0;
  virtual Language GetCurrentLanguage() const = 0;
  virtual std::vector<Language> GetLanguages() const = 0;

  // A key without a text shows as itself, and a tag without a value as its name in square brackets.
  virtual std::string GetLocalized(const std::string& localizationKey,
                                   const LocalizationTags& localizationTags = {}) const = 0;

  // Cancelled at once while another change is running. The choice is not stored: see SetLanguageCommand.
  virtual Task<> SetLanguage(Language language) = 0;

  // Where packs share a key, the text that was loaded first is shown.
  virtual Task<> AddLocales(Ref<LocalizationPackConfig> pack) = 0;
  virtual Task<> AddLocales(AssetReference packReference) = 0;
  virtual Task<> RemoveLocales(Ref<LocalizationPackConfig> pack) = 0;
  virtual Task<> RemoveLocales(AssetReference packReference) = 0;

  // A tag for every lookup.
  virtual void AddContextTag(const std::string& contextKey, LocalizationTag tag) = 0;
  virtual void ReleaseContextTag(const std::string& contextKey) = 0;
};

}  // namespace Tidewell
