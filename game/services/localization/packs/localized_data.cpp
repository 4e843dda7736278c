/*
 * Builds the look-up map; try_emplace leaves a present key alone, so later duplicates are dropped.
 */
#include "game/services/localization/packs/localized_data.h"

namespace Tidewell {

TextsByKey ToTextsByKey(const std::vector<LocalizedData>& texts) {
  TextsByKey byKey(texts.size());
  for (const LocalizedData& text : texts) byKey.try_emplace(text.LocalizationKey(), text.Value());
  return byKey;
}

}  // namespace Tidewell
