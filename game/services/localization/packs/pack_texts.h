#pragma once

#include <string>

#include "base/object/ref.h"
#include "game/services/localization/language.h"

namespace Tidewell {

class ILocalizationPackConfig;
class LocalizationLanguageItem;

// The texts of a simple pack in the player's language, for screens that cannot count on the localisation service.
// Without that language it has the pack's first, and without a pack the keys.
class PackTexts {
public:
  explicit PackTexts(const Ref<ILocalizationPackConfig>& pack);
  // In that language, not the one the player has last chosen.
  PackTexts(const Ref<ILocalizationPackConfig>& pack, Language language);

  // They come with the program, so they are there whatever has failed.
  static PackTexts OfErrorAlerts();

  std::string Get(const std::string& key) const;

private:
  Ref<LocalizationLanguageItem> _item;
};

}  // namespace Tidewell
