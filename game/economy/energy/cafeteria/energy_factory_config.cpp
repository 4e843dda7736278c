/*
 * Answers what the cafeteria offers at a player level and how its dishes look and are called. A
 * level is first resolved to one entry by GetByLevel; CreateLevelsData then merges that entry and
 * all up to the level into one menu. Both rely on the entries being sorted by rising level.
 * Pictures and names are looked up by ingredient, and a miss gives null or an empty key.
 */
#include "game/economy/energy/cafeteria/energy_factory_config.h"

#include <algorithm>

#include "engine/render/sprite.h"

namespace Tidewell {

REGISTER_STORED(EnergyFactoryConfig);

// A uid that is already present has its value replaced, so the entry merged last decides.
void EnergyFactoryLevelsData::Merge(const EnergyFactoryLevelConfig& entry) {
  for (const auto& dish : entry._levelItems) LevelItems[dish._uid] = dish;
  for (const auto& weight : entry._randomItems) RandomItems[weight._uid] = weight._value;
  for (const auto& power : entry._powerItems) PowerItems[power._uid] = power._value;
}

const EnergyFactoryLevelConfig* EnergyFactoryConfig::GetByLevel(int level) const {
  // With entries for levels 1, 5 and 10, level 7 gives the entry of 5, level 12 that of 10 and
  // level 0 none. The pointer leads into _levelsConfigs and holds only while that vector is
  // unchanged.
  for (size_t index = 0; index < _levelsConfigs.size(); ++index) {
    const bool isLast = index + 1 == _levelsConfigs.size();
    if (_levelsConfigs[index]._level <= level && (isLast || _levelsConfigs[index + 1]._level > level))
      return &_levelsConfigs[index];
  }
  return nullptr;
}

// The menu lists the level's own dishes and ingredients first, then those that lower levels brought, in the order
// they came; for each uid the latest entry's values hold.
EnergyFactoryLevelsData EnergyFactoryConfig::CreateLevelsData(int level, const EnergyFactoryLevelConfig& entry) const {
  EnergyFactoryLevelsData menu{.Level = level, .LevelConfig = entry};
  // This first merge only settles the order. The loop meets the entry again after the lower ones
  // and so restores its values: if level 1 gives an ingredient 2 and level 5 gives it 3, the menu
  // of level 5 ends with 3.
  menu.Merge(entry);
  for (const EnergyFactoryLevelConfig& lower : _levelsConfigs) {
    if (lower._level > level) break;
    menu.Merge(lower);
  }
  return menu;
}

std::optional<EnergyFactoryLevelsData> IEnergyFactoryConfig::CreateLevelsData(int level) const {
  const EnergyFactoryLevelConfig* const entry = GetByLevel(level);
  if (!entry) return std::nullopt;
  return CreateLevelsData(level, *entry);
}

Ref<Sprite> EnergyFactoryConfig::GetDishPicture(const std::string& ingredient) const {
  const auto picture = std::ranges::find(_dishPictures, ingredient, &EnergyFactoryDishPicture::_ingredient);
  return picture == _dishPictures.end() ? nullptr : picture->_sprite;
}

TextKey EnergyFactoryConfig::GetDishNameKey(const std::string& ingredient, const std::string& size,
                                            const std::vector<TextKey>& named) const {
  const auto picture = std::ranges::find(_dishPictures, ingredient, &EnergyFactoryDishPicture::_ingredient);
  if (picture == _dishPictures.end()) return {};
  const auto ofSize = [&](const EnergyFactoryDishName& name) { return name._size == size; };
  const auto first = std::ranges::find_if(picture->_names, ofSize);
  if (first == picture->_names.end()) return {};
  // With two names for a size, the second is taken once the first is in `named`; when both are,
  // the first is used again.
  const auto free = std::ranges::find_if(picture->_names, [&](const EnergyFactoryDishName& name) {
    return ofSize(name) && std::ranges::find(named, name._nameKey) == named.end();
  });
  return free == picture->_names.end() ? first->_nameKey : free->_nameKey;
}

}  // namespace Tidewell
