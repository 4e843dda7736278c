#include "game/services/localization/localization_utility.h"

#include "game/core/global/localization_constants.h"
#include "game/core/session/session.h"
#include "game/services/localization/i_localization_service.h"

namespace Tidewell {

std::string LocalizationUtility::Localize(const std::string& key, const LocalizationTags& tags) {
  return Session::Service::Get<ILocalizationService>()->GetLocalized(key, tags);
}

std::string LocalizationUtility::LocalizeWithTag(const std::string& key, const std::string& tagName,
                                                 const std::string& tagValue) {
  return Localize(key, {{tagName, tagValue}});
}

std::string LocalizationUtility::ToLocalizedString(int64_t count) {
  constexpr int64_t LeastShortened = 100'000;
  if (count > -LeastShortened && count < LeastShortened) return std::to_string(count);

  const auto thousands = static_cast<int64_t>(static_cast<float>(count) / 1000.0f);
  return LocalizeWithTag(Global::Localization::Keys::POPUP_C_BANK_THOUSAND, Global::Localization::Tags::VALUE,
                         std::to_string(thousands));
}

DurationText LocalizationUtility::Durations() {
  return DurationText([](const std::string& key) { return Localize(key); });
}

}  // namespace Tidewell
