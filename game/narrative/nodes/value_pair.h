/*
 * Carries one key and value with a flag, false by default, and offers no setters for them.
 */
#pragma once

#include <string>

#include "base/stored/stored.h"

namespace Tidewell {

// A tag of a localised text, as content gives it.
class ValuePair {
public:
  ValuePair() = default;
  // The flag is the last argument but is initialised before the value, following the order of the
  // fields.
  ValuePair(std::string key, std::string value, bool isLocalizedValue = false)
      : _key(std::move(key)), _isLocalizedValue(isLocalizedValue), _value(std::move(value)) {}

  const std::string& Key() const { return _key; }
  bool IsLocalizedValue() const { return _isLocalizedValue; }
  const std::string& Value() const { return _value; }

private:
  std::string _key;
  bool _isLocalizedValue = false;
  std::string _value;

  STORED_RECORD(_key, _isLocalizedValue, _value);
};

}  // namespace Tidewell
