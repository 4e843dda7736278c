/*
 * Converts a clan's emblem, access and rank to and from packed numbers or words, and steps the
 * access and language choices round their lists. Access words come from a single switch in
 * ClanAccessCodesConverter, which both Encode and Decode use, so the two directions agree. Input
 * that fits nothing falls back to a default rather than failing.
 */
#include "game/social/clans/clan_codes.h"

#include "base/text/format.h"
#include "base/text/text.h"
#include "game/core/log/log.h"

namespace Tidewell {
namespace {

constexpr const char* UnsupportedAccess = "Unsupported clan access value.";

// The remainder in C++ takes the sign of the index, so a negative one is lifted by count: -1 of 2
// leaves -1, which becomes 1. An empty list gives 0 and never reaches the division.
int32_t Wrapped(int32_t index, int32_t count) {
  if (count <= 0) return 0;
  const int32_t rest = index % count;
  return rest < 0 ? rest + count : rest;
}

}  // namespace

uint32_t ClanLogo::Encode() const {
  // Each index from -1 to 254 is one byte, written with one more.
  const auto byte = [](int32_t index) { return static_cast<uint32_t>(index + 1) & 0xFFu; };
  // Index 0 in all four places packs to 0x01010101, and -1 leaves its byte at zero.
  return byte(ShapeIndex) << 24 | byte(PatternIndex) << 16 | byte(ColourIndex) << 8 | byte(SymbolIndex);
}

ClanLogo ClanLogo::Decode(uint32_t code) {
  // Zero stands for the default emblem, index 0 in each list, and not for four times -1.
  if (code == 0) return {};
  const auto index = [code](int shift) { return static_cast<int32_t>((code >> shift) & 0xFFu) - 1; };
  return {.ShapeIndex = index(24), .PatternIndex = index(16), .ColourIndex = index(8), .SymbolIndex = index(0)};
}

const ClanAccess ClanAccess::Open{0};
const ClanAccess ClanAccess::Request{1};

ClanAccess ClanAccess::FromIndex(int32_t index) {
  if (index < 0 || index >= Count) {
    Log::Error(UnsupportedAccess);
    return Open;
  }
  return {index};
}

ClanAccess ClanAccess::Decode(std::string_view text) {
  if (Trim(text).empty()) return Open;
  // The order counts when the text holds both words: "open" is tried first.
  for (int32_t index = 0; index < Count; ++index)
    if (text.contains(ClanAccessCodesConverter::CodeToString(static_cast<ClanAccessCodes>(index)))) return {index};
  return Open;
}

std::string ClanAccess::Encode() const {
  if (Index < 0 || Index >= Count) {
    Log::Error(UnsupportedAccess);
    return "open";
  }
  return std::string(ClanAccessCodesConverter::CodeToString(static_cast<ClanAccessCodes>(Index)));
}

// From the last value, 1, a step of 1 gives 2 % 2, so it comes round to 0.
void ClanAccess::Shift(int32_t step) { Index = Wrapped(Index + step, Count); }

std::string_view ClanAccessCodesConverter::CodeToString(ClanAccessCodes code) {
  switch (code) {
    case ClanAccessCodes::Open:
      return "open";
    case ClanAccessCodes::Request:
      return "request";
  }
  Log::Error(UnsupportedAccess);
  return "open";
}

void ClanLanguage::Shift(int32_t step, int32_t count) { Index = Wrapped(Index + step, count); }

ClanRole ClanRoleConverter::ToEnum(std::string_view text) {
  if (text == "admin") return ClanRole::Admin;
  if (text == "elder") return ClanRole::Elder;
  if (text == "member") return ClanRole::Member;
  LogUnknownArgumentError("value", text);
  return ClanRole::Member;
}

std::string ClanRoleConverter::ToString(ClanRole role) {
  switch (role) {
    case ClanRole::Member:
      return "member";
    case ClanRole::Elder:
      return "elder";
    case ClanRole::Admin:
      return "admin";
  }
  LogUnknownArgumentError("value", std::to_string(static_cast<int>(role)));
  return "idle";
}

}  // namespace Tidewell
