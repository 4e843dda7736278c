#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/stored/stored.h"

namespace Tidewell {

// One text.
class LocalizedData {
public:
  const std::string& LocalizationKey() const { return _localizationKeyId; }
  const std::string& Value() const { return _value; }

private:
  std::string _localizationKeyId;
  std::string _value;

  STORED_RECORD(_localizationKeyId, _value);
};

using TextsByKey = std::unordered_map<std::string, std::string>;

// The first text of a key wins.
TextsByKey ToTextsByKey(const std::vector<LocalizedData>& texts);

}  // namespace Tidewell
