/*
 * Turns enum values into names and names into values by searching the members in order, so the
 * first match wins where members repeat.
 */
#include "base/object/enum.h"

#include "base/text/text.h"

namespace Tidewell::Detail {

std::string EnumName(std::span<const EnumMember> members, int64_t value, bool isFlags) {
  std::vector<std::string> names;
  int64_t unnamed = value;
  for (const EnumMember& member : members) {
    // An exact match drops the names collected so far: with A = 1, B = 2 and Both = 3, the value 3
    // is "Both".
    if (member.Value == value) return std::string(member.Name);
    if (member.Value == 0 || (unnamed & member.Value) != member.Value) continue;
    names.emplace_back(member.Name);
    unnamed &= ~member.Value;
  }
  return isFlags && value != 0 && unnamed == 0 ? Join(names, ", ") : std::to_string(value);
}

std::optional<int64_t> ParseEnum(std::span<const EnumMember> members, std::string_view name) {
  for (const EnumMember& member : members)
    if (member.Name == name) return member.Value;
  return std::nullopt;
}

}  // namespace Tidewell::Detail
