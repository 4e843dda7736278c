#pragma once

#include <string>

#include "base/object/enum.h"

namespace Tidewell {

// The kinds of location.
enum class LocationType {
  Town,
  PermanentExpedition,
  TemporaryExpedition,
  EcoPark,
  DecorationLocation,
  BattlePass,
  Olympia,
  UnderWater
};
ENUM_NAMES(LocationType, Town, PermanentExpedition, TemporaryExpedition, EcoPark, DecorationLocation, BattlePass,
           Olympia, UnderWater);

bool IsEvent(LocationType type);
bool IsSwitchEvent(LocationType type);
bool IsNoveltyEvent(LocationType type);
bool IsEventOrExpedition(LocationType type);

// The stored texts. What has none is logged, and counts as the town.
namespace LocationTypeConverter {

LocationType ToEnum(std::string_view text);
std::string ToString(LocationType value);

}  // namespace LocationTypeConverter

}  // namespace Tidewell
