#pragma once

#include "base/math/vector.h"
#include "base/time/date_time.h"
#include "game/core/providers/base_provider.h"

namespace Tidewell {

class AutoItemsConfig;
class ILocationItemsProvider;
class LevelAutoItems;

class IAutoItemsProvider : public virtual IDataProvider {};

// Scatters items over free cells as time passes, also for the time that the game was closed.
class AutoItemsProvider final : public BaseProvider, public IAutoItemsProvider {
public:
  // That level's own config, or else the last of the list.
  Ref<AutoItemsConfig> GetItemsConfigForLevel(int level) const;

private:
  Task<> OnRun() override;
  void OnRelease() override;
  void Update();
  DateTime UpdateGroup(const LevelAutoItems& group, DateTime now);
  void CreateAutoItems(const LevelAutoItems& group, int count, DateTime now);
  void CreateAutoItem(const LevelAutoItems& group, Vector2Int cell);

  std::vector<Ref<AutoItemsConfig>> _levelItemConfigs;

  Ref<ILocationItemsProvider> _locationItemProvider;
  std::vector<Vector2Int> _pickedCells;  // Of items whose cells the grid does not know yet.
  DateTime _nextUpdateTime;
  Subscriptions _subscriptions;

  STORED(AutoItemsProvider, BaseProvider, _levelItemConfigs);
};

}  // namespace Tidewell
