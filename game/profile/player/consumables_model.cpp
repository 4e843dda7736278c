#include "game/profile/player/consumables_model.h"

#include <cmath>

#include "base/text/format.h"
#include "game/core/collections/maps.h"
#include "game/core/global/global_constants.h"
#include "game/core/log/log.h"
#include "game/profile/migration/skip_migration_uids_config.h"
#include "game/profile/migration/structure/multiple_migration_paths_config.h"
#include "game/profile/migration/structure/path_matchers.h"
#include "game/profile/models/nested_models.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {
namespace {

// A count is a whole number, or a text of one. A fraction or a truth value is no count, though the JSON reader would
// round it.
int StoredCount(const Json& stored) {
  if (stored.IsNull()) return 0;
  if (stored.IsBool() || (stored.IsDouble() && std::trunc(stored.As<double>()) != stored.As<double>()))
    throw FormatError(Format("expected a whole number, found {}", stored.ToText()));
  return stored.As<int>();
}

// A count that is no whole number is damage to the farm: skipped, it would leave the player at level 1 or with no
// coins, and the session would save that over what is stored.
void CacheStoredCount(ConsumablesModelCache::Counts& counts, const JsonMember& stored, std::string_view owner,
                      const IPipe& pipe, const std::string& path) {
  try {
    counts.insert_or_assign(stored.Key, StoredCount(stored.Value));
  } catch (const FormatError& error) {
    Log::Error(Format("[ConsumablesModel] Can't get {} '{}' count!\n{}", owner, stored.Key, error.what()));
    pipe.ThrowDamage(path, error.what());
  }
}

// The paths map renames both ways: a former key leads to the location's uid, and the uid back to the former key. The
// counts stored under the uid itself, written since the rename, stay that location's.
std::string CurrentUidOf(const std::string& key, const std::unordered_map<std::string, std::string>& locationUids,
                         const MultipleMigrationPathsConfig& paths) {
  const auto renamed = TryGetValue(locationUids, key);
  if (!renamed) return key;
  const auto formerKey = As<KeyOverridingPathMatcher>(paths.TryGetPathMatcher(key));
  return formerKey && formerKey->Key() == *renamed ? key : *renamed;
}

}  // namespace

void ConsumablesModelCache::FillCache(const std::string& modelPath, const IPipe& pipe,
                                      const MultipleMigrationPathsConfig& paths) {
  const auto locationUids = paths.GetPathsMap();
  const Json stored = pipe.TryRead<Json>(modelPath).value_or(Json());
  if (!stored.IsObject()) return;

  for (const JsonMember& member : stored.Members()) {
    if (!member.Value.IsObject()) {
      CacheStoredCount(TownCache, member, "town", pipe, modelPath + "." + member.Key);
      continue;
    }
    Counts& counts = LocationsCache[CurrentUidOf(member.Key, locationUids, paths)];
    for (const JsonMember& count : member.Value.Members())
      CacheStoredCount(counts, count, "location", pipe, modelPath + "." + member.Key + "." + count.Key);
  }
}

const ConsumablesModelCache::Counts* ConsumablesModel::CountsOf(const std::string& locationUid) const {
  if (locationUid == Global::TOWN_LOCATION_UID) return &_cache.TownCache;
  const auto found = _cache.LocationsCache.find(locationUid);
  return found == _cache.LocationsCache.end() ? nullptr : &found->second;
}

ConsumableCounts ConsumablesModel::GetConsumables(const std::string& locationUid) const {
  const auto* const counts = CountsOf(locationUid);
  return counts ? ToConsumableCounts(*counts) : ConsumableCounts{};
}

std::optional<int> ConsumablesModel::TryGetConsumableCount(const std::string& locationUid,
                                                           const std::string& uid) const {
  const auto* const counts = CountsOf(locationUid);
  return counts ? TryGetValue(*counts, uid) : std::nullopt;
}

std::optional<int> ConsumablesModel::TryGetTownConsumableCount(const std::string& uid) const {
  return TryGetValue(_cache.TownCache, uid);
}

void ConsumablesModel::SetConsumableCount(const std::string& locationUid, const std::string& uid, int count) {
  if (locationUid == Global::TOWN_LOCATION_UID) return SetTownConsumableCount(uid, count);
  Write(locationUid + "." + uid, count);
  _cache.LocationsCache[locationUid][uid] = count;
}

void ConsumablesModel::SetTownConsumableCount(const std::string& uid, int count) {
  Write(uid, count);
  _cache.TownCache[uid] = count;
}

ConsumableCounts ConsumablesModel::DropConsumables(const std::string& locationUid) {
  // An empty uid would name the counts of every location.
  if (locationUid.empty()) return {};
  Pipe()->Remove(PathOf(locationUid));
  return ToConsumableCounts(PullOut(_cache.LocationsCache, locationUid));
}

ConsumableCounts ConsumablesModel::DropConsumables(const std::string& locationUid,
                                                   const ConsumableCounts& consumables) {
  ConsumableCounts dropped;
  if (locationUid.empty()) return dropped;

  const auto location = _cache.LocationsCache.find(locationUid);
  for (const ConsumableCount& consumable : consumables) {
    Pipe()->Remove(PathOf(locationUid + "." + consumable.Uid));
    if (location == _cache.LocationsCache.end()) continue;
    if (const auto held = TryGetAndRemove(location->second, consumable.Uid)) dropped.push_back({consumable.Uid, *held});
  }
  return dropped;
}

Task<> ConsumablesModel::OnInitializeFirstTimeMigration() {
  const Json stored = Pipe()->TryRead<Json>(ModelPath()).value_or(Json());
  if (!stored.IsObject()) co_return;

  const auto skipConfig = co_await TryLoadAssetCommand<ISkipMigrationUidsConfig>().Execute();
  for (const std::string& uid : skipConfig->SkipConsumablesUids()) {
    for (const auto& [location, counts] : stored.Members())
      if (counts.Contains(uid)) Pipe()->TryRemove(PathOf(location + "." + uid));
    if (stored.Contains(uid)) Pipe()->TryRemove(PathOf(uid));
  }
}

REGISTER_STATE_MODEL(ConsumablesModel, "consumables");

}  // namespace Tidewell
