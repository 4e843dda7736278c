#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/object/enum.h"

namespace Tidewell {

// The state and the preferences store a member's name.
enum class Language { EN, DE, FR, ES, PT, KO, JA, RU, ZH, IT };
ENUM_NAMES(Language, EN, DE, FR, ES, PT, KO, JA, RU, ZH, IT);

struct LanguageExtensions {
  static std::string ToLanguageCode(Language language);  // "en"

  // English for every system language that the game does not speak.
  static Language Convert(std::string_view systemLanguage);

  // The language of a social network's locale, such as "de-DE".
  static std::optional<Language> FromSocialLocale(std::string_view locale);

  static bool IsJapanLocalization();
};

}  // namespace Tidewell
