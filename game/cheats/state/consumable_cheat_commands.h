#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/stored/asset_reference.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IConsumableConfig;

// Every change a tester makes to the player's goods goes through the ordinary consumables commands, with the source
// "cheat", so that counters, storages, quests and analytics follow it as they follow play.

namespace ConsumableCheats {

inline constexpr char Source[] = "cheat";

// A change that takes away at most what is held, so that no count goes below 0.
int LimitedDelta(int delta, int held);

}  // namespace ConsumableCheats

// Coins, diamonds and energy, and everything in any storage, to 0.
class ClearConsumablesCheatCommand {
public:
  Task<> Execute(this ClearConsumablesCheatCommand self);
};

// Adds a delta of one consumable; a negative one takes away at most what the player holds.
class UpdateConsumablesCheatCommand {
public:
  UpdateConsumablesCheatCommand(Ref<IConsumableConfig> config, int32_t count)
      : _consumableConfig(std::move(config)), _count(count) {}

  Task<> Execute(this UpdateConsumablesCheatCommand self);

private:
  Ref<IConsumableConfig> _consumableConfig;
  int32_t _count;
};

class ChangeConsumablePopupModel final : public BaseUiElementModel {
public:
  std::vector<std::string> ConsumableUids;
  int32_t PredefinedQuantity = 0;
  bool IsQuantityAdditive = true;
  bool AllowQuantityInput = true;
};

class AddConsumablePopupModel final : public BaseUiElementModel {};

// Shows the popup that sets or adds a count of one of the given consumables.
class ChangeConsumableCheatCommand {
public:
  explicit ChangeConsumableCheatCommand(std::vector<std::string> consumableUids)
      : _consumableUids(std::move(consumableUids)) {}

  Task<> Execute(this ChangeConsumableCheatCommand self);

  int32_t PredefinedQuantity = 0;
  bool IsQuantityAdditive = false;
  bool AllowQuantityInput = false;

private:
  std::vector<std::string> _consumableUids;
};

// Shows the popup that adds a count of any consumable or item, typed by its uid.
class AddConsumableCheatCommand {
public:
  explicit AddConsumableCheatCommand(AssetReference viewReference) : _viewReference(std::move(viewReference)) {}

  Task<> Execute(this AddConsumableCheatCommand self);

private:
  AssetReference _viewReference;
};

}  // namespace Tidewell
