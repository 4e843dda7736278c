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
  // The key of a text for a count: `KEY.one` for one where that text exists, else the key itself.
  static std::string CountedKey(const std::string& key, int64_t count);

  // The code of the language that the texts are shown in ("en"); without a session, the device's.
  static std::string CurrentLanguageCode();

  // A count as it is up to five digits, and in thousands beyond; both with the language's digit grouping.
  static std::string ToLocalizedString(int64_t count);

  // A count, a price or an amount of coins as the player reads it: its digits in groups of three, parted as the
  // language parts them (1,234 in English, 1.234 in German).
  static std::string ToGroupedString(int64_t count);

  // A count of goods beside their picture, "x1,234", grouped as above.
  static std::string ToTimesString(int64_t count);

  // What is held of what is needed, "1.234/5.000", both grouped as above.
  static std::string ToGroupedFraction(int64_t held, int64_t needed);

  // `LocalizationUtility::Durations().ToTimeStringLocalized(timeLeft)`
  static DurationText Durations();
};

}  // namespace Tidewell
