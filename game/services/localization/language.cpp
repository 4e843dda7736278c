/*
 * Translates between Language members, short codes and social locales by walking one table, so a
 * new member needs a row there. Comparisons are exact and case-sensitive.
 */
#include "game/services/localization/language.h"

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "game/core/session/session.h"
#include "game/services/localization/i_localization_service.h"

namespace Tidewell {

namespace {

struct LanguageNames {
  Language Member;
  std::string_view Code;
  std::string_view SocialLocale;
};

// The two underscores are what the social network sends.
constexpr LanguageNames AllLanguageNames[] = {
    {Language::EN, "en", "en_EN"}, {Language::DE, "de", "de-DE"}, {Language::FR, "fr", "fr-FR"},
    {Language::ES, "es", "es-ES"}, {Language::PT, "pt", "pt-PT"}, {Language::KO, "ko", "ko-KR"},
    {Language::JA, "ja", "ja-JP"}, {Language::RU, "ru", "ru_RU"}, {Language::ZH, "zh", "zh-CN"},
    {Language::IT, "it", "it-IT"},
};

}  // namespace

// A member without a row throws an Error, as there is no default code.
std::string LanguageExtensions::ToLanguageCode(Language language) {
  for (const LanguageNames& names : AllLanguageNames)
    if (names.Member == language) return std::string(names.Code);
  throw Error(Format("unknown language {0}", EnumName(language)));
}

// Expects the bare code: "de" gives DE, but "de-DE" matches no row and gives EN.
Language LanguageExtensions::Convert(std::string_view systemLanguage) {
  for (const LanguageNames& names : AllLanguageNames)
    if (names.Code == systemLanguage) return names.Member;
  return Language::EN;
}

// Unlike Convert it picks no default, so the caller decides what an unlisted locale means; "en-EN"
// is one, as the row has "en_EN".
std::optional<Language> LanguageExtensions::FromSocialLocale(std::string_view locale) {
  for (const LanguageNames& names : AllLanguageNames)
    if (names.SocialLocale == locale) return names.Member;
  return std::nullopt;
}

bool LanguageExtensions::IsJapanLocalization() {
  return Session::Service::Get<ILocalizationService>()->GetCurrentLanguage() == Language::JA;
}

}  // namespace Tidewell
