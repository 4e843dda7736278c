#include "game/economy/energy/cafeteria/energy_factory_config.h"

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

}  // namespace Tidewell
