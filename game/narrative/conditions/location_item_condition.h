#pragma once

#include <string>
#include <vector>

#include "game/narrative/nodes/base_condition.h"

namespace Tidewell {

class BaseLocationItemConfig;

// A condition about the items of some configs; no configs means every item.
class LocationItemCondition : public BaseCondition {
public:
  const std::vector<Ref<BaseLocationItemConfig>>& LocationItemConfigs() const { return _locationItemConfigs; }
  bool CheckLocationItemConfigs(const std::string& locationItemUid) const;
  std::vector<AssetUid> GetAssets() const override;

private:
  std::vector<Ref<BaseLocationItemConfig>> _locationItemConfigs;

  STORED(LocationItemCondition, BaseCondition, _locationItemConfigs);
};

// One item to look for, perhaps in a state.
class FindLocationItemContainer {
public:
  const Ref<BaseLocationItemConfig>& ItemConfig() const { return _itemConfig; }
  const std::string& RequiredState() const { return _requiredState; }  // Blank for any.

private:
  Ref<BaseLocationItemConfig> _itemConfig;
  std::string _requiredState;

  STORED_RECORD(_itemConfig, _requiredState);
};

// The addresses of the configs that are set, after those of the condition's own nodes.
std::vector<AssetUid> AssetsWithConfigs(std::vector<AssetUid> assets,
                                        const std::vector<Ref<BaseLocationItemConfig>>& configs);

// The configs of which some live item is in that active state. A config without items can be logged.
std::vector<Ref<BaseLocationItemConfig>> ConfigsWithItemsIn(const std::vector<Ref<BaseLocationItemConfig>>& configs,
                                                            const std::string& stateId, bool logMissing);

// What the lens of a counting task looks for: with a state, the configs that have an item in it; else all of them,
// then those of the condition's lens templates.
std::vector<Ref<BaseLocationItemConfig>> LensConfigs(const BaseCondition& condition,
                                                     const std::vector<Ref<BaseLocationItemConfig>>& configs,
                                                     const std::string& stateId);

}  // namespace Tidewell
