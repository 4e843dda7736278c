#include "base/json/json.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {

// An object's members in order. Small objects are searched; larger ones get an index.
class Json::MemberTable {
public:
  const std::vector<JsonMember>& All() const { return _members; }

  JsonMember* Find(std::string_view key) {
    if (_index.empty()) {
      const auto found = std::ranges::find(_members, key, &JsonMember::Key);
      return found == _members.end() ? nullptr : &*found;
    }
    const auto found = _index.find(key);
    return found == _index.end() ? nullptr : &_members[found->second];
  }

  Json& Append(std::string key, Json value) {
    _members.push_back({std::move(key), std::move(value)});
    if (_members.size() > SearchLimit || !_index.empty())
      for (size_t position = _index.size(); position < _members.size(); ++position)
        _index.emplace(_members[position].Key, position);
    return _members.back().Value;
  }

  void Erase(JsonMember& member) {
    const auto erased = static_cast<size_t>(&member - _members.data());
    _index.erase(member.Key);
    for (auto& [key, position] : _index)
      if (position > erased) --position;
    _members.erase(_members.begin() + static_cast<ptrdiff_t>(erased));
  }

private:
  struct KeyHash : std::hash<std::string_view> {
    using is_transparent = void;
  };

  static constexpr size_t SearchLimit = 12;

  std::vector<JsonMember> _members;
  std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> _index;
};

namespace {

[[noreturn]] void ThrowNotA(std::string_view wanted, const Json& value) {
  throw FormatError(Format("expected {}, found {}", wanted, Substring(value.ToText(), 0, 60)));
}

}  // namespace

Json::Json(float value) : Json(ParseDouble(NumberText(value)).value_or(static_cast<double>(value))) {}

Json::Json(std::string value) : _kind(Kind::String), _value{.String = new std::string(std::move(value))} {}

Json Json::Array(std::initializer_list<Json> items) {
  Json array;
  array._value.Array = new std::vector<Json>(items);
  array._kind = Kind::Array;
  return array;
}

Json Json::Object() {
  Json object;
  object._value.Object = new MemberTable();
  object._kind = Kind::Object;
  return object;
}

Json Json::Object(std::initializer_list<JsonMember> members) {
  Json object = Object();
  for (const auto& [key, value] : members) object.Set(key, value);
  return object;
}

Json::Json(const Json& other) : _kind(other._kind), _value(other._value) {
  if (IsString()) _value.String = new std::string(*other._value.String);
  if (IsArray()) _value.Array = new std::vector<Json>(*other._value.Array);
  if (IsObject()) _value.Object = new MemberTable(*other._value.Object);
}

Json& Json::operator=(Json other) noexcept {
  std::swap(_kind, other._kind);
  std::swap(_value, other._value);
  return *this;
}

Json::~Json() {
  if (IsString()) delete _value.String;
  if (IsArray()) delete _value.Array;
  if (IsObject()) delete _value.Object;
}

size_t Json::Size() const { return IsArray() ? Items().size() : IsObject() ? Members().size() : 0; }

const std::string& Json::String() const {
  Expect(Kind::String);
  return *_value.String;
}

const std::vector<Json>& Json::Items() const {
  Expect(Kind::Array);
  return *_value.Array;
}

std::vector<Json>& Json::Items() {
  Expect(Kind::Array);
  return *_value.Array;
}

std::span<const JsonMember> Json::Members() const {
  Expect(Kind::Object);
  return _value.Object->All();
}

const Json* Json::Find(std::string_view key) const { return const_cast<Json*>(this)->Find(key); }

Json* Json::Find(std::string_view key) {
  JsonMember* const member = IsObject() ? _value.Object->Find(key) : nullptr;
  return member ? &member->Value : nullptr;
}

const Json& Json::operator[](std::string_view key) const {
  static const Json missing;
  const Json* const member = Find(key);
  return member ? *member : missing;
}

Json& Json::Set(std::string_view key, Json value) {
  Expect(Kind::Object);
  if (Json* const member = Find(key)) return *member = std::move(value);
  return _value.Object->Append(std::string(key), std::move(value));
}

bool Json::Remove(std::string_view key) {
  JsonMember* const member = IsObject() ? _value.Object->Find(key) : nullptr;
  if (member) _value.Object->Erase(*member);
  return member != nullptr;
}

bool Json::operator==(const Json& other) const {
  if (_kind != other._kind) return IsNumber() && other.IsNumber() && ToDouble() == other.ToDouble();
  switch (_kind) {
    case Kind::Null:
      return true;
    case Kind::Bool:
      return _value.Bool == other._value.Bool;
    case Kind::Integer:
      return _value.Integer == other._value.Integer;
    case Kind::Double:
      return _value.Double == other._value.Double;
    case Kind::String:
      return String() == other.String();
    case Kind::Array:
      return Items() == other.Items();
    case Kind::Object:
      return Size() == other.Size() && std::ranges::all_of(Members(), [&](const JsonMember& member) {
               const Json* const counterpart = other.Find(member.Key);
               return counterpart && *counterpart == member.Value;
             });
  }
  return false;
}

bool Json::ToBool() const {
  if (IsBool()) return _value.Bool;
  if (IsNumber()) return ToDouble() != 0;
  if (IsString() && EqualsIgnoreCase(Trim(String()), "true")) return true;
  if (IsString() && EqualsIgnoreCase(Trim(String()), "false")) return false;
  ThrowNotA("true or false", *this);
}

int64_t Json::ToInteger(int64_t lowest, int64_t highest) const {
  std::optional<int64_t> integer;
  if (IsInteger()) integer = _value.Integer;
  if (IsString()) integer = ParseInteger(String());
  if (!integer) {
    const double rounded = std::nearbyint(ToDouble());
    if (std::abs(rounded) < 0x1p63) integer = static_cast<int64_t>(rounded);
  }
  if (!integer || *integer < lowest || *integer > highest)
    ThrowNotA(Format("a number from {} to {}", lowest, highest), *this);
  return *integer;
}

double Json::ToDouble() const {
  if (IsDouble()) return _value.Double;
  if (IsInteger()) return static_cast<double>(_value.Integer);
  if (IsBool()) return _value.Bool ? 1 : 0;
  if (const auto number = IsString() ? ParseDouble(String()) : std::nullopt) return *number;
  ThrowNotA("a number", *this);
}

std::string Json::ToString() const {
  if (IsString()) return String();
  if (IsNull()) return {};
  if (IsDouble()) return NumberText(_value.Double);
  if (IsArray() || IsObject()) ThrowNotA("a text", *this);
  return ToText();
}

int64_t Json::ToEnum(std::span<const EnumMember> members) const {
  if (IsString())
    for (const EnumMember& member : members)
      if (EqualsIgnoreCase(member.Name, String())) return member.Value;
  return As<int64_t>();
}

void Json::Expect(Kind kind) const {
  if (_kind != kind) ThrowNotA(kind == Kind::String ? "a text" : kind == Kind::Array ? "a list" : "an object", *this);
}

}  // namespace Tidewell
