#include "game/economy/energy/cafeteria/energy_factory_config.h"

#include <algorithm>

#include "engine/render/sprite.h"

namespace Tidewell {

REGISTER_STORED(EnergyFactoryConfig);

void EnergyFactoryLevelsData::Merge(const EnergyFactoryLevelConfig& entry) {
  for (const auto& dish : entry._levelItems) LevelItems[dish._uid] = dish;
  for (const auto& weight : entry._randomItems) RandomItems[weight._uid] = weight._value;
  for (const auto& power : entry._powerItems) PowerItems[power._uid] = power._value;
}

std::optional<EnergyFactoryLevelsData> EnergyFactoryConfig::CreateLevelsData(int level) const {
  std::optional<EnergyFactoryLevelsData> menu;
  for (const auto& entry : _levelsConfigs) {
    if (entry._level > level) break;
    if (!menu) menu.emplace();
    menu->Merge(entry);
  }
  return menu;
}

Ref<Sprite> EnergyFactoryConfig::GetDishPicture(const std::string& ingredient) const {
  const auto picture = std::ranges::find(_dishPictures, ingredient, &EnergyFactoryDishPicture::_ingredient);
  return picture == _dishPictures.end() ? nullptr : picture->_sprite;
}

TextKey EnergyFactoryConfig::GetDishNameKey(const std::string& ingredient) const {
  const auto picture = std::ranges::find(_dishPictures, ingredient, &EnergyFactoryDishPicture::_ingredient);
  return picture == _dishPictures.end() ? TextKey() : picture->_nameKey;
}

}  // namespace Tidewell
