#pragma once

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {

inline constexpr char MaxEnergyBoosterKind[] = "max_energy";
inline constexpr char EnergyRegenSpeedBoosterKind[] = "energy_regen_speed";

struct EnergyCapacity {
  int Count = 0;
  int Capacity = 0;  // Energy comes back up to here; rewards may take it higher.
};

class EnergyConsumableConfig final : public ItemConsumableConfig {
public:
  static Ref<EnergyConsumableConfig> OfGame();

  // The time for one unit.
  TimeSpan DefaultRestoreDuration() const { return std::chrono::seconds(_restoreDuration); }

  // With the boosters that run now.
  Task<EnergyCapacity> GetCapacity() const;
  Task<TimeSpan> GetRestoreDuration() const;

private:
  int _baseCapacity = 200;
  int _restoreDuration = 30;
  std::string _boosterKind = MaxEnergyBoosterKind;  // Kept with the rest; the capacity always asks for "max_energy".
  std::string _consumableUpgradeCapacity;           // Each one that the player holds adds 1 to the capacity.

  STORED(EnergyConsumableConfig, ItemConsumableConfig, _baseCapacity, _restoreDuration, _boosterKind,
         _consumableUpgradeCapacity);
};

}  // namespace Tidewell
