#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tidewell {

// The AMF3 markers of the values that are read.
namespace SOTypes {
inline constexpr uint8_t TYPE_UNDEFINED = 0;
inline constexpr uint8_t TYPE_NULL = 1;
inline constexpr uint8_t TYPE_BOOL_FALSE = 2;
inline constexpr uint8_t TYPE_BOOL_TRUE = 3;
inline constexpr uint8_t TYPE_INT = 4;
inline constexpr uint8_t TYPE_DOUBLE = 5;
inline constexpr uint8_t TYPE_STRING = 6;
}  // namespace SOTypes

// One named value; only the field that its type names is set.
struct SOValue {
  std::string key;
  uint8_t type = SOTypes::TYPE_UNDEFINED;
  std::string string_val;
  bool bool_val = false;
  int32_t int_val = 0;
  double double_val = 0;
};

// The top-level values of a Flash local shared object (.sol), where the legacy client kept the player's id.
struct SharedObject {
  // The first value of that name, or an empty one.
  SOValue Get(std::string_view keyword) const;

  std::vector<SOValue> values;
};

namespace SharedObjectParser {

// Appends the file's values to `object`. A missing file has none; a cut-off one is a FormatError.
SharedObject Parse(const std::string& fileName, SharedObject object = {});

}  // namespace SharedObjectParser
}  // namespace Tidewell
