#pragma once

#include "base/time/time_span.h"
#include "game/core/configs/base_config.h"
#include "game/location/grid/cell_masks.h"

namespace Tidewell {

class LocationItemConfig;

// A group of items that turn up by themselves: one more after each delay, up to a limit.
class LevelAutoItems {
public:
  Seconds Delay() const { return _delay; }
  const std::string& AutoItemType() const { return _autoItemType; }  // Names the group's timestamp in the profile.
  int MaxObjects() const { return _maxObjects; }
  TownLocationCellMask GetCellMask() const { return _cellMask; }
  const std::vector<Ref<LocationItemConfig>>& AutoItems() const { return _autoItems; }

private:
  Seconds _delay{1};
  std::string _autoItemType;
  std::vector<Ref<LocationItemConfig>> _autoItems;
  int _maxObjects = 0;
  TownLocationCellMask _cellMask = TownLocationCellMask::Grass;

  STORED_RECORD(_delay, _autoItemType, _autoItems, _maxObjects, _cellMask);
};

// The groups of one player level.
class AutoItemsConfig final : public BaseConfig {
public:
  int Level() const { return _level; }
  const std::vector<LevelAutoItems>& Items() const { return _items; }
  // A level may list no groups: it then has no automatic items, where an unlisted level takes the last config's.
  std::vector<std::string> Validate() const;

private:
  int _level = 1;
  std::vector<LevelAutoItems> _items;

  STORED(AutoItemsConfig, BaseConfig, _level, _items);
};

}  // namespace Tidewell
