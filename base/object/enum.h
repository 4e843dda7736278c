#pragma once

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Gives an enum's members their names, for content and for logs: `ENUM_NAMES(Channel, State, Chat);` after the enum,
// at namespace scope.
#define ENUM_NAMES(Enum, ...) BOOST_DESCRIBE_ENUM(Enum, __VA_ARGS__) static_assert(true)

// The same for an enum inside a class; it stands in the class.
#define NESTED_ENUM_NAMES(Enum, ...) BOOST_DESCRIBE_NESTED_ENUM(Enum, __VA_ARGS__) static_assert(true)

// Makes an enum a set of flags, with `|`, `&`, `~`, HasFlag and HasAnyFlag. In content, flags are a list of names.
#define ENUM_FLAGS(Enum) std::true_type IsFlagsEnum(Enum)

namespace Tidewell {

struct EnumMember {
  std::string_view Name;
  int64_t Value;
};

template <class E>
concept FlagsEnum = std::is_enum_v<E> && requires(E value) { IsFlagsEnum(value); };

namespace Detail {

template <template <class...> class List, class... Members>
std::span<const EnumMember> MembersIn(List<Members...>) {
  static constexpr EnumMember members[] = {{Members::name, static_cast<int64_t>(Members::value)}...};
  return members;
}

std::string EnumName(std::span<const EnumMember> members, int64_t value, bool isFlags);
std::optional<int64_t> ParseEnum(std::span<const EnumMember> members, std::string_view name);

}  // namespace Detail

// Empty for an enum without ENUM_NAMES.
template <class E>
std::span<const EnumMember> EnumMembers() {
  if constexpr (requires(E** tag) { boost_enum_descriptor_fn(tag); })
    return Detail::MembersIn(decltype(boost_enum_descriptor_fn(static_cast<E**>(nullptr))){});
  else
    return {};
}

template <class E>
std::vector<E> EnumValues() {
  std::vector<E> values;
  for (const EnumMember& member : EnumMembers<E>()) values.push_back(static_cast<E>(member.Value));
  return values;
}

// The member's name; for a set of flags, the names joined by ", "; else the number.
template <class E>
std::string EnumName(E value) {
  return Detail::EnumName(EnumMembers<E>(), static_cast<int64_t>(value), FlagsEnum<E>);
}

template <class E>
std::optional<E> ParseEnum(std::string_view name) {
  const auto value = Detail::ParseEnum(EnumMembers<E>(), name);
  return value ? std::optional(static_cast<E>(*value)) : std::nullopt;
}

template <FlagsEnum E>
constexpr E operator|(E left, E right) {
  return static_cast<E>(static_cast<int64_t>(left) | static_cast<int64_t>(right));
}

template <FlagsEnum E>
constexpr E operator&(E left, E right) {
  return static_cast<E>(static_cast<int64_t>(left) & static_cast<int64_t>(right));
}

template <FlagsEnum E>
constexpr E operator~(E value) {
  return static_cast<E>(~static_cast<int64_t>(value));
}

template <FlagsEnum E>
constexpr E& operator|=(E& left, E right) {
  return left = left | right;
}

template <FlagsEnum E>
constexpr E& operator&=(E& left, E right) {
  return left = left & right;
}

template <FlagsEnum E>
constexpr bool HasFlag(E value, E flags) {
  return (value & flags) == flags;
}

template <FlagsEnum E>
constexpr bool HasAnyFlag(E value, E flags) {
  return (value & flags) != E{};
}

}  // namespace Tidewell
