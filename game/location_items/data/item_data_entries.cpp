/*
 * Turns the entries of an item's data from Json into typed objects and back. Data keeps its key
 * and value as they come, while DataGive and DataRequire read an object's members as uids and
 * counts. Init keeps the signs it finds; TryParse filters by sign through IsValidRawValue and
 * stores sizes, so {"wood": 3, "coin": -5} gives wood 3 to DataGive and coin 5 to DataRequire.
 */
#include "game/location_items/data/item_data_entries.h"

#include <cmath>
#include <limits>
#include <optional>

#include "base/text/format.h"
#include "game/core/log/log.h"

namespace Tidewell {

REGISTER_STORED(Data);
REGISTER_CHECKED_STORED(DataGive);
REGISTER_STORED(DataRequire);

namespace {

// A count as an item's data may hold it: a whole number that fits, written as one or as a decimal without fraction.
std::optional<int64_t> TryWholeCount(const Json& value) {
  if (value.IsInteger()) return value.As<int64_t>();
  if (!value.IsDouble()) return std::nullopt;
  const double number = value.As<double>();
  // The bound is checked before the cast, since casting a double outside the range of int64_t is
  // undefined. 3.0 becomes 3, while 3.5 and infinity are refused.
  if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 0x1p31) return std::nullopt;
  return static_cast<int64_t>(number);
}

std::optional<int> TryCount(const std::string& key, const JsonMember& member) {
  const std::optional<int64_t> count = TryWholeCount(member.Value);
  if (count && *count >= std::numeric_limits<int>::min() && *count <= std::numeric_limits<int>::max())
    return static_cast<int>(*count);
  Log::Error(Format("Item data {0}: the count of {1} is no whole number: {2}", key, member.Key, member.Value.ToText()));
  return std::nullopt;
}

}  // namespace

void Data::Init(const std::string& key, const Json& value) {
  _key = key;
  _val = value;
}

bool Data::TryParse(const std::string& key, const Json& value) {
  Init(key, value);
  return true;
}

Json DataGive::Value() const {
  Json value = Json::Object();
  for (const ConsumableUidCount& item : _items)
    if (!item._uid.empty()) value.Set(item._uid, item._count);
  return value;
}

void DataGive::Init(const std::string& stateKey, const Json& value) {
  // Set before the members are read, because Key() builds the name in the error lines from it.
  _stateKey = stateKey;
  _items.clear();
  if (!value.IsObject()) return;
  for (const JsonMember& member : value.Members())
    if (const auto count = TryCount(Key(), member)) _items.push_back({member.Key, *count});
}

bool DataGive::TryParse(const std::string& stateKey, const Json& value) {
  _stateKey = stateKey;
  _items.clear();
  if (!value.IsObject()) return false;
  for (const JsonMember& member : value.Members()) {
    const auto count = TryCount(Key(), member);
    // The smallest int is refused because its size does not fit an int, so std::abs would
    // overflow. A count of 0 has neither sign, and both classes drop it.
    if (count && IsValidRawValue(*count) && *count != std::numeric_limits<int>::min())
      _items.push_back({member.Key, std::abs(*count)});
  }
  // False when no member is kept; the state key and the list have been replaced even then.
  return !_items.empty();
}

std::vector<std::string> DataGive::Validate() const {
  std::vector<std::string> errors;
  for (const ConsumableUidCount& item : _items)
    if (item._count < 0) errors.push_back(Format("{0}: the count of {1} is below 0", Key(), item._uid));
  return errors;
}

}  // namespace Tidewell
