#pragma once

#include "game/core/configs/base_config.h"

namespace Tidewell {

class ILocalizationKeysTrait : public virtual ITrait {
public:
  virtual const std::string& NameKey() const = 0;
};

// Gives a config the key of its name.
class LocalizationKeysTrait final : public ILocalizationKeysTrait {
public:
  const std::string& NameKey() const override { return _nameKey; }

  std::vector<std::string> Validate() const;

private:
  TextKey _nameKey;

  STORED(LocalizationKeysTrait, Object, _nameKey);
};

// The key of a town item's name: the one its config gives, else the one made from its uid.
std::string TownItemNameKey(const Ref<IConfig>& config, const std::string& uid);

}  // namespace Tidewell
