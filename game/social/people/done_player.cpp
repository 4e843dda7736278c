/*
 * Reads players' public records from JSON in two layouts, one with a flat set of consumables and
 * one that groups them by location. Missing or null fields become empty or zero, while a field of
 * the wrong kind throws FormatError. Consumable entries are treated more gently: an unusable one
 * is skipped. The getters then look counts up by name, with experience, coins and diamonds named
 * by the Uid of their configs.
 */
#include "game/social/people/done_player.h"

#include <cmath>
#include <limits>

#include "game/core/global/global.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {
namespace {

// Truncated toward zero; what does not fit in an int counts as nothing.
int Truncate(double value) {
  // This must come first: NaN fails both comparisons below and would reach the cast.
  if (!std::isfinite(value)) return 0;
  const double truncated = std::trunc(value);
  // The range is tested after truncation, so 2147483647.9 still gives 2147483647, while
  // 2147483648.0 gives 0. Casting a value outside the range would be undefined behaviour.
  if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(truncated);
}

std::string TextOf(const Json& json, std::string_view key) {
  const Json* const value = json.Find(key);
  if (!value || value->IsNull()) return {};
  // Numbers pass as well, so an id may arrive with or without quotes.
  if (!value->IsString() && !value->IsNumber()) throw FormatError("\"" + std::string(key) + "\" is no text");
  return value->As<std::string>();
}

template <class T>
T NumberOf(const Json& json, std::string_view key) {
  const Json* const value = json.Find(key);
  if (!value || value->IsNull()) return T{};
  // Text passes as well, so a number may arrive in quotes; its conversion is left to As.
  if (!value->IsNumber() && !value->IsString()) throw FormatError("\"" + std::string(key) + "\" is no number");
  return value->As<T>();
}

}  // namespace

DonePlayer DonePlayer::FromJson(const Json& json) {
  if (!json.IsObject()) throw FormatError("A player record is no object");
  DonePlayer player;
  player._id = TextOf(json, "_id");
  player._firstName = TextOf(json, "firstName");
  player._neighborhoodId = TextOf(json, "neighborhoodID");
  player._neighborHelps = NumberOf<float>(json, "neighborHelps");
  if (const Json* const consumables = json.Find("consumables"); consumables && !consumables->IsNull()) {
    if (!consumables->IsObject()) throw FormatError("\"consumables\" is no object");
    // From here on the map exists, even if the object is empty. Without "consumables" it stays
    // unset, and lookups give 0 in both cases.
    auto& counts = player._consumables.emplace();
    for (const auto& [name, count] : consumables->Members())
      if (count.IsNumber() || count.IsString()) counts[name] = count.As<float>();
  }
  player._sessionTime = NumberOf<uint32_t>(json, "sessionTime");
  player._realSpent = NumberOf<uint32_t>(json, "realSpent");
  player._redirectedTo = TextOf(json, "redirectedTo");
  player._redirectedFrom = TextOf(json, "redirectedFrom");
  return player;
}

std::vector<DonePlayer> DonePlayer::ListFromJson(const Json& reply) {
  if (!reply.IsArray()) throw FormatError("The players' reply is no array");
  std::vector<DonePlayer> players;
  players.reserve(reply.Size());
  // One malformed record throws and the whole list is lost; no partial list is returned.
  for (const Json& each : reply.Items()) players.push_back(FromJson(each));
  return players;
}

// The value is kept as a float and loses its fraction only here: 7.9 helps count as 7.
int DonePlayer::NeighborHelps() const { return Truncate(_neighborHelps); }

int DonePlayer::GetTownConsumable(const std::string& name) const {
  if (!_consumables) return 0;
  const auto found = _consumables->find(name);
  return found == _consumables->end() ? 0 : Truncate(found->second);
}

// The key is the config's Uid, so the global configs must be loaded before this is called. The
// same holds for coins and diamonds.
int DonePlayer::LoadXp() const { return GetTownConsumable(Global::Config::Consumable::GetExperienceConfig()->Uid()); }
int DonePlayer::LoadCoins() const { return GetTownConsumable(Global::Config::Consumable::GetCoinConfig()->Uid()); }
int DonePlayer::LoadDiamonds() const {
  return GetTownConsumable(Global::Config::Consumable::GetDiamondConfig()->Uid());
}

void DonePlayer::SetRedirectId(const std::string& redirectId) {
  // The old id has to be saved before it is overwritten. A record with id "A" that is given "B"
  // ends with id "B" and redirecting id "A". A second call would replace "A" with "B" as the
  // redirecting id.
  _redirectingId = _id;
  _id = redirectId;
}

// This layout reads neither an id nor redirect ids, and takes its counts as whole numbers, so no
// truncation is needed later.
DonePlayerByLocation DonePlayerByLocation::FromJson(const Json& json) {
  if (!json.IsObject()) throw FormatError("A player record is no object");
  DonePlayerByLocation player;
  player._firstName = TextOf(json, "firstName");
  player._neighborhoodId = TextOf(json, "neighborhoodID");
  player._neighborHelps = NumberOf<int>(json, "neighborHelps");
  if (const Json* const locations = json.Find("consumables"); locations && !locations->IsNull()) {
    if (!locations->IsObject()) throw FormatError("\"consumables\" is no object");
    auto& byLocation = player._consumables.emplace();
    for (const auto& [location, counts] : locations->Members()) {
      // A location whose value is not an object is passed over, and the rest of the record is
      // still read.
      if (!counts.IsObject()) continue;
      auto& target = byLocation[location];
      for (const auto& [name, count] : counts.Members())
        if (count.IsNumber() || count.IsString()) target[name] = count.As<int>();
    }
  }
  player._sessionTime = NumberOf<uint32_t>(json, "sessionTime");
  player._realSpent = NumberOf<uint32_t>(json, "realSpent");
  return player;
}

// Counts only what lies under "town". With {"town": {"level": 12}, "farm": {"level": 3}} the level
// is 12; without a "town" entry it is 0, whatever other locations hold.
int DonePlayerByLocation::GetTownConsumable(const std::string& name) const {
  if (!_consumables) return 0;
  const auto town = _consumables->find("town");
  if (town == _consumables->end()) return 0;
  const auto found = town->second.find(name);
  return found == town->second.end() ? 0 : found->second;
}

int DonePlayerByLocation::LoadXp() const {
  return GetTownConsumable(Global::Config::Consumable::GetExperienceConfig()->Uid());
}
int DonePlayerByLocation::LoadCoins() const {
  return GetTownConsumable(Global::Config::Consumable::GetCoinConfig()->Uid());
}
int DonePlayerByLocation::LoadDiamonds() const {
  return GetTownConsumable(Global::Config::Consumable::GetDiamondConfig()->Uid());
}

}  // namespace Tidewell
