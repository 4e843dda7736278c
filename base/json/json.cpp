/*
 * Holds a JSON value as a kind tag beside a union, with look-up, comparison and lenient conversion
 * on top. The kind alone says which union field may be read, so the two change together. Lists and
 * objects own their heap blocks, while a text block is counted and goes with its last user. An
 * object is a vector of members, with a hash index of positions over it once it grows, so adding
 * and erasing must keep both in step. The conversions near the end serve the As template and throw
 * when a value does not fit.
 */
#include "base/json/json.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "base/diagnostics/errors.h"
#include "base/text/format.h"
#include "base/text/text.h"

namespace Tidewell {

// An object's members in order. Small objects are searched; larger ones get an index: an open table of positions,
// one block of memory however many members there are, found by linear probing.
class Json::MemberTable {
public:
  const std::vector<JsonMember>& All() const { return _members; }

  void Reserve(size_t count) { _members.reserve(count); }

  JsonMember* Find(std::string_view key) {
    if (_slots.empty()) {
      const auto found = std::ranges::find(_members, key, &JsonMember::Key);
      return found == _members.end() ? nullptr : &*found;
    }
    const size_t slot = SlotOf(key);
    return _slots[slot] == Free ? nullptr : &_members[_slots[slot] - 1];
  }

  // Does not look for the key, so callers must have found it missing. The thirteenth member brings
  // the first index, of 32 slots; the seventeenth needs 34, so Rebuild goes to 64.
  Json& Append(std::string key, Json value) {
    _members.push_back({std::move(key), std::move(value)});
    if (!_slots.empty() && _members.size() * 2 <= _slots.size())
      Place(_members.size() - 1);
    else if (_members.size() > SearchLimit)
      Rebuild();
    return _members.back().Value;
  }

  void Erase(JsonMember& member) {
    // The position comes from the address, so `member` must be a reference into `_members`, as
    // Find returns it.
    const auto erased = static_cast<size_t>(&member - _members.data());
    if (!_slots.empty()) {
      // Linear probing's deletion: the members that probed past the freed slot move back into it, while their keys
      // can still be hashed.
      size_t hole = SlotOf(member.Key);
      const size_t mask = _slots.size() - 1;
      for (size_t next = (hole + 1) & mask; _slots[next] != Free; next = (next + 1) & mask) {
        const size_t home = Hash(_members[_slots[next] - 1].Key) & mask;
        // Whether `home` lies cyclically in (hole, next]: then the member stays where it is.
        const bool staysPut = hole <= next ? hole < home && home <= next : hole < home || home <= next;
        // With hole 5 and next 7, a member whose home is 6 stays, since its search never crosses
        // the hole; one whose home is 5 moves, or its search would stop at the freed slot. Across
        // the end, with hole 30 and next 1, home 31 stays and home 29 moves.
        if (staysPut) continue;
        _slots[hole] = _slots[next];
        hole = next;
      }
      _slots[hole] = Free;
      // Members behind the erased one are about to move down a place. Slots hold position plus
      // one, so erasing position 3 turns a 5 into a 4 and leaves a free 0 alone.
      for (uint32_t& position : _slots)
        if (position > erased + 1) --position;
    }
    _members.erase(_members.begin() + static_cast<ptrdiff_t>(erased));
  }

private:
  static constexpr size_t SearchLimit = 12;
  static constexpr uint32_t Free = 0;  // Otherwise a slot holds a member's position plus one.

  static size_t Hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

  // The slot of the key, or the free slot where it would go.
  size_t SlotOf(std::string_view key) const {
    // The size is a power of two, so the mask wraps both the hash and the probing.
    const size_t mask = _slots.size() - 1;
    size_t slot = Hash(key) & mask;
    while (_slots[slot] != Free && _members[_slots[slot] - 1].Key != key) slot = (slot + 1) & mask;
    return slot;
  }

  void Place(size_t position) { _slots[SlotOf(_members[position].Key)] = static_cast<uint32_t>(position + 1); }

  // At most half full.
  void Rebuild() {
    size_t size = 32;
    while (size < _members.size() * 2) size *= 2;
    _slots.assign(size, Free);
    for (size_t position = 0; position < _members.size(); ++position) Place(position);
  }

  std::vector<JsonMember> _members;
  // Empty until the members pass SearchLimit; from then on it stays, even if erasing brings them
  // back under it.
  std::vector<uint32_t> _slots;
};

// A text value, shared by the copies of a document: no one changes it in place, so a copy only counts itself in.
struct Json::SharedText {
  explicit SharedText(std::string text) : Text(std::move(text)) {}
  std::atomic<uint32_t> Users{1};
  const std::string Text;
};

namespace {

[[noreturn]] void ThrowNotA(std::string_view wanted, const Json& value) {
  throw FormatError(Format("expected {}, found {}", wanted, Substring(value.ToText(), 0, 60)));
}

}  // namespace

// Goes through the text because widening 0.1f directly gives 0.10000000149011612. The plain cast
// remains for a value whose text does not parse back.
Json::Json(float value) : Json(ParseDouble(NumberText(value)).value_or(static_cast<double>(value))) {}

Json::Json(std::string value) : _kind(Kind::String), _value{.String = new SharedText(std::move(value))} {}

Json Json::Array(std::initializer_list<JsonItemInit> items) {
  Json array;
  array._value.Array = new std::vector<Json>();
  array._value.Array->reserve(items.size());
  for (const JsonItemInit& item : items) array._value.Array->push_back(std::move(item.Value));
  array._kind = Kind::Array;
  return array;
}

Json Json::Object() {
  Json object;
  object._value.Object = new MemberTable();
  object._kind = Kind::Object;
  return object;
}

Json Json::Object(std::initializer_list<JsonMemberInit> members) {
  Json object = Object();
  object._value.Object->Reserve(members.size());
  for (const JsonMemberInit& member : members) {
    // A key listed twice keeps its first place and its last value, as Set does.
    if (Json* const existing = object.Find(member.Key))
      *existing = std::move(member.Value);
    else
      object._value.Object->Append(std::move(member.Key), std::move(member.Value));
  }
  return object;
}

// From {"a":1,"b":2,"a":3} this makes a = 3, then b = 2. The caller's entries are left moved from.
Json Json::FromMembers(std::span<JsonMember> members) {
  Json object = Object();
  object._value.Object->Reserve(members.size());
  for (JsonMember& member : members) {
    if (Json* const existing = object.Find(member.Key))
      *existing = std::move(member.Value);
    else
      object._value.Object->Append(std::move(member.Key), std::move(member.Value));
  }
  return object;
}

Json Json::FromItems(std::span<Json> items) {
  Json array;
  array._value.Array =
      new std::vector<Json>(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  array._kind = Kind::Array;
  return array;
}

// The union's bits are copied first, so both values briefly point at one block. A text stays
// shared and is counted; a list or an object gets a block of its own, or both destructors would
// free the same one.
Json::Json(const Json& other) : _kind(other._kind), _value(other._value) {
  if (IsString()) _value.String->Users.fetch_add(1, std::memory_order_relaxed);
  if (IsArray()) _value.Array = new std::vector<Json>(*other._value.Array);
  if (IsObject()) _value.Object = new MemberTable(*other._value.Object);
}

// The argument is complete before the swap and takes the old contents away with it, so a document
// can be assigned one of its own members.
Json& Json::operator=(Json other) noexcept {
  std::swap(_kind, other._kind);
  std::swap(_value, other._value);
  return *this;
}

Json::~Json() {
  // fetch_sub returns the count before it, so 1 means this was the last user. The memory order
  // makes the other users' reads finish before the delete.
  if (IsString() && _value.String->Users.fetch_sub(1, std::memory_order_acq_rel) == 1) delete _value.String;
  if (IsArray()) delete _value.Array;
  if (IsObject()) delete _value.Object;
}

size_t Json::Size() const { return IsArray() ? Items().size() : IsObject() ? Members().size() : 0; }

void Json::Reserve(size_t count) {
  if (IsArray()) _value.Array->reserve(count);
  if (IsObject()) _value.Object->Reserve(count);
}

const std::string& Json::String() const {
  Expect(Kind::String);
  return _value.String->Text;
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
  // One null shared by every failed look-up; being static, it outlives the returned reference.
  static const Json missing;
  const Json* const member = Find(key);
  return member ? *member : missing;
}

Json& Json::Set(std::string_view key, Json value) {
  // A null is not turned into an object here: setting a member on a default Json throws.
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
  // An integer and a double compare as doubles, so 1 equals 1.0; beyond 2^53 the integer may be
  // rounded first. Two integers take the exact path below.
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
      // Keys are unique within an object, so with equal sizes it is enough to find each member in
      // the other one.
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
    // Casting a double outside the range of int64_t is undefined; NaN fails this test as well.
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
  // A text that names no member may still hold a number, and a number is not checked against the
  // list.
  return As<int64_t>();
}

void Json::Expect(Kind kind) const {
  if (_kind != kind) ThrowNotA(kind == Kind::String ? "a text" : kind == Kind::Array ? "a list" : "an object", *this);
}

}  // namespace Tidewell
