#pragma once

#include <cstdint>
#include <string>

#include "game/core/time/duration_text.h"
#include "game/services/localization/localization_tag.h"

namespace Tidewell {

// Short ways to the session's localisation service.
struct LocalizationUtility {
  static std::string Localize(const std::string& key, const LocalizationTags& tags = {});
  static std::string LocalizeWithTag(const std::string& key, const std::string& tagName, const std::string& tagValue);

  // A count as it is up to five digits, and in thousands beyond.
  static std::string ToLocalizedString(int64_t count);

  // `LocalizationUtility::Durations().ToTimeStringLocalized(timeLeft)`
  static DurationText Durations();
};

}  // namespace Tidewell
