#include "base/stored/stored.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/math/scalar.h"
#include "base/text/format.h"

namespace Tidewell {

namespace {

// The names of one list of fields, split at its commas once: every object that is read or copied lists its fields
// again. The list is the literal that STORED makes of the field names, so its place names it.
std::span<const std::string_view> SplitNames(std::string_view names, size_t count) {
  struct Key {
    const char* Data;
    size_t Size;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const noexcept { return std::hash<const void*>{}(key.Data) ^ key.Size; }
  };
  thread_local std::unordered_map<Key, std::vector<std::string_view>, KeyHash> split;
  std::vector<std::string_view>& listed = split[{names.data(), names.size()}];
  if (listed.empty() && count > 0) {
    listed.reserve(count);
    while (listed.size() < count) {
      names.remove_prefix(std::min(names.find_first_not_of(", "), names.size()));
      listed.push_back(names.substr(0, names.find_first_of(", ")));
      names.remove_prefix(listed.back().size());
    }
  }
  return listed;
}

}  // namespace

void StoredFields::AddNamed(std::string_view names, std::initializer_list<Field> fields) {
  // Room for the most fields that a class has with its bases spares the list a growth at each level.
  if (_fields.capacity() == 0) _fields.reserve(std::max<size_t>(fields.size(), 24));
  const auto split = SplitNames(names, fields.size());
  for (size_t index = 0; Field field : fields) {
    field.Name = split[index++];
    _fields.push_back(field);
  }
}

void Detail::ExpectKind(const Json& json, Json::Kind kind) {
  if (json.GetKind() == kind || (kind == Json::Kind::Double && json.IsInteger())) return;
  const char* const wanted = kind == Json::Kind::Bool      ? "true or false"
                             : kind == Json::Kind::Integer ? "a whole number"
                             : kind == Json::Kind::Double  ? "a number"
                                                           : "a text";
  throw FormatError(Format("expected {}, found {}", wanted, json.ToText()));
}

int64_t Detail::ReadEnum(const Json& json, std::span<const EnumMember> members) {
  if (json.IsInteger()) return json.As<int64_t>();
  if (json.IsArray()) {
    int64_t flags = 0;
    for (const Json& flag : json.Items()) flags |= ReadEnum(flag, members);
    return flags;
  }
  if (const auto value = ParseEnum(members, json.String())) return *value;

  std::string names;
  for (const EnumMember& member : members) names += Format("{}, ", member.Name);
  throw FormatError(Format("expected {}or a number, found {}", names, json.ToText()));
}

int64_t Detail::ReadDuration(const Json& json, double unitsPerSecond) {
  ExpectKind(json, Json::Kind::Double);
  return TruncateToInt64(std::nearbyint(json.As<double>() * unitsPerSecond));
}

}  // namespace Tidewell
