#include "base/stored/stored.h"

#include <algorithm>
#include <cmath>

#include "base/math/scalar.h"
#include "base/text/format.h"

namespace Tidewell {

void StoredFields::AddNamed(std::string_view names, std::initializer_list<Field> fields) {
  for (Field field : fields) {
    names.remove_prefix(names.find_first_not_of(", "));
    field.Name = names.substr(0, names.find_first_of(", "));
    names.remove_prefix(field.Name.size());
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
