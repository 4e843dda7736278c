#pragma once

#include "game/services/content/commands/asset_references.h"

namespace Tidewell {

// A required amount of a consumable whose config is loaded only when it is needed.
class ConsumableQuantityInfo {
public:
  int Count() const { return _count; }
  bool PotentiallyFree() const { return _potentiallyFree; }

  // Null when the config is no T.
  template <class T>
  Task<Ref<T>> TryLoadConsumableConfig() const {
    return LoadConfigCommand<T>(_itemConsumableConfig).Execute();
  }

  std::vector<std::string> Validate() const {
    std::vector<std::string> problems;
    if (!AssetReferenceIsValid(_itemConsumableConfig))
      problems.emplace_back("_itemConsumableConfig: a price needs the goods it asks for");
    if (_count <= 0) problems.emplace_back("_count: a price asks for at least 1");
    return problems;
  }

private:
  AssetReference _itemConsumableConfig;
  int _count = 0;
  bool _potentiallyFree = false;

  STORED_CHECKED_RECORD(_itemConsumableConfig, _count, _potentiallyFree);
};

}  // namespace Tidewell
