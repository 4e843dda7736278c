#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/object/enum.h"

namespace Tidewell {

struct JsonMember;
struct JsonMemberInit;
struct JsonItemInit;

// A JSON value; copies are deep, but for texts, which cannot change and are shared. Members keep their order and are
// found by hash. Adding or removing a member or an item moves its siblings, so hold a path, never a pointer into a
// document. Asking a value for what its kind does not have is a FormatError.
class Json {
public:
  enum class Kind : uint8_t { Null, Bool, Integer, Double, String, Array, Object };
  enum class Syntax { Strict, WithComments };

  static constexpr size_t MaxDepth = 128;

  Json() = default;
  Json(std::nullptr_t) {}
  template <std::same_as<bool> Bool>
  Json(Bool value) : _kind(Kind::Bool), _value{.Bool = value} {}
  template <std::integral Integer>
    requires(!std::same_as<Integer, bool>)
  Json(Integer value) : _kind(Kind::Integer), _value{.Integer = static_cast<int64_t>(value)} {}
  Json(double value) : _kind(Kind::Double), _value{.Double = value} {}
  Json(float value);  // Keeps the float's shortest text: 0.1f is 0.1.
  Json(std::string value);
  Json(std::string_view value) : Json(std::string(value)) {}
  Json(const char* value) : Json(std::string(value)) {}

  // The listed values are taken over, not copied.
  static Json Array(std::initializer_list<JsonItemInit> items = {});
  static Json Object();
  static Json Object(std::initializer_list<JsonMemberInit> members);
  // The same from members or items that are moved out of where they lie; the object's room is taken at once.
  static Json FromMembers(std::span<JsonMember> members);
  static Json FromItems(std::span<Json> items);

  Json(const Json& other);
  Json(Json&& other) noexcept : _kind(std::exchange(other._kind, Kind::Null)), _value(other._value) {}
  Json& operator=(Json other) noexcept;
  ~Json();

  static Json Parse(std::string_view text, Syntax syntax = Syntax::Strict);
  static std::optional<Json> TryParse(std::string_view text, Syntax syntax = Syntax::Strict);
  // The same for a look at a few members of a long document: the root keeps only the members named here, and a list
  // none of its items. The whole text is still checked.
  static std::optional<Json> TryParseMembers(std::string_view text, std::initializer_list<std::string_view> keys);

  // Numbers get their shortest exact text, and a whole double keeps its ".0".
  std::string ToText() const;
  std::string ToIndentedText() const;

  Kind GetKind() const { return _kind; }
  bool IsNull() const { return _kind == Kind::Null; }
  bool IsBool() const { return _kind == Kind::Bool; }
  bool IsInteger() const { return _kind == Kind::Integer; }
  bool IsDouble() const { return _kind == Kind::Double; }
  bool IsNumber() const { return IsInteger() || IsDouble(); }
  bool IsString() const { return _kind == Kind::String; }
  bool IsArray() const { return _kind == Kind::Array; }
  bool IsObject() const { return _kind == Kind::Object; }
  bool IsEmptyList() const { return IsArray() && Size() == 0; }

  // The number of items or members; 0 for anything else.
  size_t Size() const;
  // Takes room for this many items or members at once, when they are about to be added.
  void Reserve(size_t count);

  const std::string& String() const;

  const std::vector<Json>& Items() const;
  std::vector<Json>& Items();
  void Add(Json item) { Items().push_back(std::move(item)); }

  std::span<const JsonMember> Members() const;
  // Null when the member is missing or this is no object.
  const Json* Find(std::string_view key) const;
  Json* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // The member, or a JSON null when it is missing, so that look-ups can be chained.
  const Json& operator[](std::string_view key) const;
  // An existing member keeps its place, a new one goes to the end. Returns the stored value.
  Json& Set(std::string_view key, Json value);
  bool Remove(std::string_view key);

  // Reads leniently: numbers convert (halves to even), "12" is a number, 0 and "false" are false, a number reads as
  // its text, an enum is its number or name. Null reads as an empty optional, text, list or map, and an empty list as
  // an empty map or record held by Ref (the legacy server writes an empty record so). Anything else, and a number out
  // of range, is a FormatError. A record takes part with `static T FromJson(const Json&)`; one held by Ref reads from
  // an object.
  template <class T>
  T As() const;

  // The member as a T, or `fallback` when it is missing or null.
  template <class T>
  T Get(std::string_view key, T fallback = {}) const {
    const Json* member = Find(key);
    return member && !member->IsNull() ? member->As<T>() : std::move(fallback);
  }

  // The way back from As. An enum becomes its number, and a record takes part with `Json ToJson() const`.
  template <class T>
  static Json From(const T& value);

  // Member order does not matter.
  bool operator==(const Json& other) const;

private:
  class MemberTable;
  struct SharedText;

  bool ToBool() const;
  int64_t ToInteger(int64_t lowest, int64_t highest) const;
  double ToDouble() const;
  std::string ToString() const;
  int64_t ToEnum(std::span<const EnumMember> members) const;
  void Expect(Kind kind) const;

  Kind _kind = Kind::Null;
  union {
    bool Bool;
    int64_t Integer;
    double Double;
    SharedText* String;
    std::vector<Json>* Array;
    MemberTable* Object;
  } _value{};
};

ENUM_NAMES(Json::Kind, Null, Bool, Integer, Double, String, Array, Object);

struct JsonMember {
  std::string Key;
  Json Value;
};

// A member or an item as `Json::Object({...})` and `Json::Array({...})` list them. The list itself is constant, and so
// its members are mutable, to be moved out of it.
struct JsonMemberInit {
  JsonMemberInit(std::string key, Json value) : Key(std::move(key)), Value(std::move(value)) {}
  mutable std::string Key;
  mutable Json Value;
};

struct JsonItemInit {
  template <class T>
    requires std::constructible_from<Json, T>
  JsonItemInit(T&& value) : Value(std::forward<T>(value)) {}
  mutable Json Value;
};

template <class T>
concept OptionalType = std::same_as<T, std::optional<typename T::value_type>>;
template <class T>
concept MapType = requires { typename T::mapped_type; };
template <class T>
concept CollectionType = requires(T items, T::value_type item) { items.insert(items.end(), item); };

template <class T>
T Json::As() const {
  if constexpr (std::same_as<T, Json>) {
    return *this;
  } else if constexpr (std::same_as<T, bool>) {
    return ToBool();
  } else if constexpr (std::integral<T>) {
    using Limits = std::numeric_limits<std::conditional_t<std::same_as<T, uint64_t>, int64_t, T>>;
    return static_cast<T>(ToInteger(std::is_signed_v<T> ? Limits::min() : 0, Limits::max()));
  } else if constexpr (std::floating_point<T>) {
    return static_cast<T>(ToDouble());
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<T>(ToEnum(EnumMembers<T>()));
  } else if constexpr (std::same_as<T, std::string>) {
    return ToString();
  } else if constexpr (requires { T::FromJson(*this); }) {
    return T::FromJson(*this);
  } else if constexpr (requires(T object) { std::remove_reference_t<decltype(*object.Get())>::FromJson(*this); }) {
    if (IsNull()) return T{};
    if (IsEmptyList()) return std::remove_reference_t<decltype(*T{})>::FromJson(Object());
    Expect(Kind::Object);
    return std::remove_reference_t<decltype(*T{})>::FromJson(*this);
  } else if constexpr (OptionalType<T>) {
    return IsNull() ? T{} : T{As<typename T::value_type>()};
  } else if constexpr (MapType<T>) {
    T map;
    if (IsNull() || IsEmptyList()) return map;
    for (const auto& [key, value] : Members())
      map.emplace(Json(key).As<typename T::key_type>(), value.template As<typename T::mapped_type>());
    return map;
  } else {
    static_assert(CollectionType<T>, "Give the type a `static T FromJson(const Json&)`");
    T items;
    if (IsNull()) return items;
    for (const Json& item : Items()) items.insert(items.end(), item.As<typename T::value_type>());
    return items;
  }
}

template <class T>
Json Json::From(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<int64_t>(value);
  } else if constexpr (std::is_convertible_v<T, Json>) {
    return value;
  } else if constexpr (requires { value.ToJson(); }) {
    return value.ToJson();
  } else if constexpr (requires { static_cast<bool>(value), *value; }) {
    return value ? From(*value) : Json();
  } else if constexpr (MapType<T>) {
    Json object = Object();
    for (const auto& [key, member] : value) object.Set(From(key).ToString(), From(member));
    return object;
  } else {
    Json array = Array();
    for (const auto& item : value) array.Add(From(item));
    return array;
  }
}

}  // namespace Tidewell
