#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/social/clans/clan_role.h"

namespace Tidewell {

// A clan's emblem: an index into each list of the clan icon config; -1 is no part. Packed into one number, a byte for
// each index plus one, the shape's highest.
struct ClanLogo {
  int32_t ShapeIndex = 0;
  int32_t PatternIndex = 0;
  int32_t ColourIndex = 0;
  int32_t SymbolIndex = 0;

  uint32_t Encode() const;
  static ClanLogo Decode(uint32_t code);

  bool operator==(const ClanLogo&) const = default;
};

enum class ClanAccessCodes : uint8_t { Open, Request };

// Whether anyone may join at once, or must ask.
struct ClanAccess {
  static constexpr int32_t Count = 2;
  static const ClanAccess Open;
  static const ClanAccess Request;

  // An index out of range is logged and taken as Open.
  static ClanAccess FromIndex(int32_t index);
  // The server's text: the first code that it contains, Open for none.
  static ClanAccess Decode(std::string_view text);
  std::string Encode() const;
  void Shift(int32_t step);

  int32_t Index = 0;

  bool operator==(const ClanAccess&) const = default;
};

namespace ClanAccessCodesConverter {
std::string_view CodeToString(ClanAccessCodes code);  // Anything unknown is logged and taken as "open".
}  // namespace ClanAccessCodesConverter

// An index into the clan config's languages.
struct ClanLanguage {
  void Shift(int32_t step, int32_t count);

  int32_t Index = 0;
};

namespace ClanRoleConverter {
ClanRole ToEnum(std::string_view text);  // Anything unknown is logged and taken as Member.
std::string ToString(ClanRole role);
}  // namespace ClanRoleConverter

}  // namespace Tidewell
