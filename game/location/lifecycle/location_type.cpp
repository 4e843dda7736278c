/*
 * Sorts location types into groups that build on each other, and converts types to and from stored
 * texts through one table. The wider group tests call the narrower ones, so a type added to the
 * novelty events also becomes a switch event and an event.
 */
#include "game/location/lifecycle/location_type.h"

#include "game/core/log/log.h"

namespace Tidewell {
namespace {

// Two texts share TemporaryExpedition. Both searches take the first match, so "event" reads as
// that type but is written back as "temporaryExpedition"; swapping the two rows would change what
// is stored.
constexpr std::pair<LocationType, std::string_view> LocationTypeTexts[] = {
    {LocationType::Town, "town"},
    {LocationType::PermanentExpedition, "permanentExpedition"},
    {LocationType::TemporaryExpedition, "temporaryExpedition"},
    {LocationType::TemporaryExpedition, "event"},
    {LocationType::EcoPark, "ecoPark"},
    {LocationType::DecorationLocation, "decorationLocation"},
    {LocationType::Olympia, "olympia"},
    {LocationType::UnderWater, "underwater"},
};

}  // namespace

bool IsNoveltyEvent(LocationType type) {
  return type == LocationType::TemporaryExpedition || type == LocationType::Olympia;
}
bool IsSwitchEvent(LocationType type) { return IsNoveltyEvent(type) || type == LocationType::DecorationLocation; }

bool IsEvent(LocationType type) {
  return IsSwitchEvent(type) || type == LocationType::BattlePass || type == LocationType::UnderWater;
}

bool IsEventOrExpedition(LocationType type) {
  // A number outside the enum throws here instead of giving false, so a caller with unchecked
  // values must test the range first.
  if (type < LocationType::Town || type > LocationType::UnderWater)
    throw NotFoundError("No location type " + EnumName(type));
  return IsSwitchEvent(type) || type == LocationType::PermanentExpedition || type == LocationType::UnderWater;
}

LocationType LocationTypeConverter::ToEnum(std::string_view text) {
  for (const auto& [type, name] : LocationTypeTexts)
    if (name == text) return type;
  LogUnknownArgumentError("value", text);
  return LocationType::Town;
}

std::string LocationTypeConverter::ToString(LocationType value) {
  for (const auto& [type, name] : LocationTypeTexts)
    if (type == value) return std::string(name);
  LogUnknownArgumentError("value", EnumName(value));
  return "town";
}

}  // namespace Tidewell
