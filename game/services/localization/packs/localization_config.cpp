/*
 * Turns the stored list of texts into a map at the first request and returns that same map
 * afterwards.
 */
#include "game/services/localization/packs/localization_config.h"

namespace Tidewell {

REGISTER_STORED(LocalizationConfig);
REGISTER_STORED(EmptyAsset);

const TextsByKey& LocalizationConfig::Localization() const {
  if (!_localizationDictionary) _localizationDictionary = ToTextsByKey(_serializableLocalizationData);
  return _localizationDictionary.value();
}

}  // namespace Tidewell
