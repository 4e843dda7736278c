/*
 * Prepares the balance of voyages for use and looks it up by player level. Initialize expands each
 * level's grouped goods into flat tables, lets levels without goods inherit them, and then gives
 * the event phases their ids and contexts. The tables are empty until that has run. Validate
 * checks the stored lists that the lookups rely on.
 */
#include "game/voyages/expedition_config.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/text/format.h"
#include "game/core/collections/random_picks.h"
#include "game/core/log/log.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/voyages/expedition_events_generator.h"

namespace Tidewell {

int ExpeditionResource::GetRandomNumber(int level) const {
  const int number = RandomInRange(_minNumber, _maxNumber);
  // Level 0 skips the scaling, which would otherwise turn every number into 0.
  if (level == 0) return number;
  // Rounds up: a draw of 5 at level 3 with a multiplier of 0.25 is 3.75 and gives 4. A small
  // product can also end below the draw.
  if (_levelMultiplier > 0)
    return static_cast<int>(std::ceil(_levelMultiplier * static_cast<float>(level) * static_cast<float>(number)));
  return number;
}

void ExpeditionLevel::Initialize() {
  // Works on a copy, so inherited goods never enter the stored list. It also resets an earlier
  // merge, which is why merging has to come after this.
  _resources = _resourcesInternal;
  CalculateAllResources();
  CalcAllNecessaryResources();
}

// Takes the other level's working goods, not its stored ones, so goods pass along a chain: if
// levels 2 and 3 have none, both end up with level 1's.
void ExpeditionLevel::MergeResources(const ExpeditionLevel& other) {
  if (!_resourcesInternal.empty())
    Log::Error("merge ExpeditionLevels not implemented");
  else
    _resources = other._resources;
  // The flat tables were built from the goods before the merge and have to be rebuilt.
  CalculateAllResources();
}

// Flattens the groups into one list; an item named in two groups appears twice. Necessary goods
// are not inherited by MergeResources.
void ExpeditionLevel::CalcAllNecessaryResources() {
  if (_necessaryResourcesInternal.empty()) return;
  _allNecessaryResources.clear();
  for (const auto& group : _necessaryResourcesInternal)
    for (const auto& item : group.Types())
      if (item) _allNecessaryResources.push_back(item);
}

// Fills two lists that share an index: rate i belongs to resource i. A group with three goods
// gives three entries, each with the group's own bounds and multiplier.
void ExpeditionLevel::CalculateAllResources() {
  _allResources.clear();
  _allResourcesRates.clear();
  for (const auto& group : _resources)
    for (const auto& rate : group.Rates()) {
      // Skipped before either list grows, so the two stay aligned.
      if (!rate.Item()) continue;
      _allResources.emplace_back(rate.Item(), group.MinNumber(), group.MaxNumber(), group.LevelMultiplier());
      _allResourcesRates.push_back(rate.Rate());
    }
}

void ExpeditionEventsGeneratorConfig::Initialize(ExpeditionActionContexts& contexts) const {
  for (const auto& phase : _phases)
    if (phase) phase->Initialize(contexts);
}

void ExpeditionConfig::Initialize(ExpeditionActionContexts& contexts) {
  if (_expeditionLevels.empty()) return;
  for (auto& level : _expeditionLevels) level.Initialize();
  // Runs upwards after every level is initialised, so each level inherits from one that is already
  // merged.
  for (size_t i = 1; i < _expeditionLevels.size(); ++i) _expeditionLevels[i].MergeResources(_expeditionLevels[i - 1]);
  _expeditionEventsGeneratorConfig.Initialize(contexts);
}

// Searches from the back, which relies on ascending levels: with 1, 5 and 10, a player at 7 gets
// 5. The pointer leads into this config's own list and lasts only as long as that list is
// unchanged.
const ExpeditionLevel* ExpeditionConfig::GetConfigByLevel(int userLevel) const {
  for (auto level = _expeditionLevels.rbegin(); level != _expeditionLevels.rend(); ++level)
    if (level->Level() <= userLevel) return &*level;
  return nullptr;
}

std::vector<std::string> ExpeditionConfig::Validate() const {
  std::vector<std::string> errors;
  std::set<int> uids;
  for (const auto& box : _configDependsFromBox)
    if (!uids.insert(box.Uid()).second)
      errors.push_back(Format("_configDependsFromBox: two entries for {0}", box.Uid()));
  int mostBoxes = 0;
  for (const auto& level : _expeditionLevels) mostBoxes = std::max(mostBoxes, level._boxesNumber);
  // Every count from 1 to the largest number of boxes at any level needs its own entry.
  for (int count = 1; count <= mostBoxes; ++count)
    if (!uids.contains(count)) errors.push_back(Format("_configDependsFromBox: no entry for {0} boxes", count));
  // Otherwise GetConfigByLevel would return null for a player at the minimum level.
  if (!std::ranges::any_of(_expeditionLevels, [&](const auto& level) { return level._level <= _minLevel; }))
    errors.emplace_back("_expeditionLevels: no entry at or below _minLevel");
  // Equal levels pass; the later one then wins the search from the back.
  for (size_t i = 1; i < _expeditionLevels.size(); ++i)
    if (_expeditionLevels[i]._level < _expeditionLevels[i - 1]._level)
      errors.emplace_back("_expeditionLevels: levels go up");
  if (_consumablesMaxForEachLootBox.empty()) errors.emplace_back("_consumablesMaxForEachLootBox: at least one");
  return errors;
}

REGISTER_CHECKED_STORED(ExpeditionConfig);

}  // namespace Tidewell
