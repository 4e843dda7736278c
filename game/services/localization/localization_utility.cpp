/*
 * Reaches the session's localisation service on behalf of callers and turns numbers into text.
 * Localize and what builds on it need the service to be there, while the language code and the
 * digit grouping fall back when it is not. The count helpers all end in ToGroupedString, so a
 * change there shows in each of them.
 */
#include "game/services/localization/localization_utility.h"

#include "engine/device/system_language.h"
#include "game/core/global/localization_constants.h"
#include "game/core/session/session.h"
#include "game/services/localization/i_localization_service.h"
#include "game/services/localization/language.h"

namespace Tidewell {

std::string LocalizationUtility::CurrentLanguageCode() {
  const auto texts = Session::Service::TryGet<ILocalizationService>();
  return LanguageExtensions::ToLanguageCode(texts ? texts->GetCurrentLanguage()
                                                  : LanguageExtensions::Convert(SystemLanguage::Current()));
}

std::string LocalizationUtility::Localize(const std::string& key, const LocalizationTags& tags) {
  return Session::Service::Get<ILocalizationService>()->GetLocalized(key, tags);
}

std::string LocalizationUtility::CountedKey(const std::string& key, int64_t count) {
  // The look-up is made only for a count of exactly 1; 0 and -1 take the plain key without asking
  // the service.
  const std::string one = key + ".one";
  // A key without a text reads as itself.
  return count == 1 && Localize(one) != one ? one : key;
}

std::string LocalizationUtility::LocalizeWithTag(const std::string& key, const std::string& tagName,
                                                 const std::string& tagValue) {
  return Localize(key, {{tagName, tagValue}});
}

std::string LocalizationUtility::ToLocalizedString(int64_t count) {
  constexpr int64_t LeastShortened = 100'000;
  if (count > -LeastShortened && count < LeastShortened) return ToGroupedString(count);

  // The cast cuts towards zero: 99,999 is still written out, while 123,999 becomes 123 in the text
  // for thousands.
  const auto thousands = static_cast<int64_t>(static_cast<float>(count) / 1000.0f);
  return LocalizeWithTag(Global::Localization::Keys::POPUP_C_BANK_THOUSAND, Global::Localization::Tags::VALUE,
                         ToGroupedString(thousands));
}

// The pack says how its language parts the groups; before the texts are loaded, and for a pack that does not say,
// they are parted as in English.
std::string LocalizationUtility::ToGroupedString(int64_t count) {
  // Working on the written digits avoids negating the count, which would overflow for the lowest
  // int64_t. `first` steps over the minus sign.
  const std::string digits = std::to_string(count);
  const size_t first = count < 0 ? 1 : 0;
  if (digits.size() - first <= 3) return digits;

  std::string separator = ",";
  if (const auto texts = Session::Service::TryGet<ILocalizationService>()) {
    const std::string key = Global::Localization::Keys::NUMBER_GROUP_SEPARATOR;
    // A key without a text comes back as itself, so that answer must not be taken for a separator.
    if (std::string text = texts->GetLocalized(key); !text.empty() && text != key) separator = std::move(text);
  }
  std::string grouped = digits.substr(0, first);
  for (size_t index = first; index < digits.size(); ++index) {
    // A separator goes in where the digits left are a multiple of three: -1234567 has eight
    // characters, so it parts at indexes 2 and 5 into -1,234,567.
    if (index > first && (digits.size() - index) % 3 == 0) grouped += separator;
    grouped += digits[index];
  }
  return grouped;
}

std::string LocalizationUtility::ToTimesString(int64_t count) { return "x" + ToGroupedString(count); }

std::string LocalizationUtility::ToGroupedFraction(int64_t held, int64_t needed) {
  return ToGroupedString(held) + "/" + ToGroupedString(needed);
}

DurationText LocalizationUtility::Durations() {
  // The service is looked up at each call, not held by the returned object.
  return DurationText([](const std::string& key) { return Localize(key); });
}

}  // namespace Tidewell
