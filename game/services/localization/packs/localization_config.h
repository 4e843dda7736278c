/*
 * Holds one language's texts as a stored list, with a map for look-ups built from it on demand.
 */
#pragma once

#include <optional>

#include "game/core/configs/base_config.h"
#include "game/services/localization/packs/localized_data.h"

namespace Tidewell {

// Texts of one language.
class LocalizationConfig final : public BaseConfig {
public:
  const TextsByKey& Localization() const;

private:
  std::vector<LocalizedData> _serializableLocalizationData;
  // Empty until Localization() fills it; mutable because that method is const, and not stored.
  mutable std::optional<TextsByKey> _localizationDictionary;

  STORED(LocalizationConfig, BaseConfig, _serializableLocalizationData);
};

// A config that says nothing.
class EmptyAsset final : public BaseConfig {
  STORED(EmptyAsset, BaseConfig);
};

}  // namespace Tidewell
