#pragma once

#include <unordered_map>

#include "base/containers/ordered_map.h"
#include "game/profile/player/i_consumables_model.h"

namespace Tidewell {

class MultipleMigrationPathsConfig;

// All counts, read from the state once.
struct ConsumablesModelCache {
  using Counts = OrderedMap<std::string, int>;

  void FillCache(const std::string& modelPath, const IPipe& pipe, const MultipleMigrationPathsConfig& paths);

  Counts TownCache;
  std::unordered_map<std::string, Counts> LocationsCache;
};

// The town's counts are the numbers of its object, another location's an object within it. Reads come from the cache
// alone, so the model knows nothing before FillCache.
class ConsumablesModel final : public BaseModel, public IConsumablesModel {
public:
  using BaseModel::BaseModel;

  void FillCache(const MultipleMigrationPathsConfig& paths) { _cache.FillCache(ModelPath(), *Pipe(), paths); }

  ConsumableCounts GetConsumables(const std::string& locationUid) const override;
  ConsumableCounts GetTownConsumables() const { return ToConsumableCounts(_cache.TownCache); }
  std::optional<int> TryGetConsumableCount(const std::string& locationUid, const std::string& uid) const override;
  std::optional<int> TryGetTownConsumableCount(const std::string& uid) const override;
  void SetConsumableCount(const std::string& locationUid, const std::string& uid, int count) override;
  void SetTownConsumableCount(const std::string& uid, int count);
  ConsumableCounts DropConsumables(const std::string& locationUid) override;
  ConsumableCounts DropConsumables(const std::string& locationUid, const ConsumableCounts& consumables) override;

private:
  Task<> OnInitializeFirstTimeMigration() override;

  const ConsumablesModelCache::Counts* CountsOf(const std::string& locationUid) const;

  ConsumablesModelCache _cache;
};

}  // namespace Tidewell
