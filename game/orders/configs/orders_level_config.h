#pragma once

#include "base/time/time_span.h"
#include "game/core/configs/base_config.h"

namespace Tidewell {

// A giver's orders from one level on.
class OrderByLevel {
public:
  int Level() const { return _level; }
  int OrdersNumber() const { return _ordersNumber; }
  int MaxCost() const { return _maxCost; }  // The most coins that the goods of a random order bring.
  TimeSpan RecreateSkipedTime() const { return Seconds{_recreateSkipedTime}; }
  TimeSpan ArriveDelay() const { return Seconds{_arriveDelay}; }

  int _level = 0;
  int _ordersNumber = 0;
  int _maxCost = 0;
  int _recreateSkipedTime = 0;  // How long a skipped order waits.
  int _arriveDelay = 0;         // How long it still waits once sped up.

  STORED_RECORD(_level, _ordersNumber, _maxCost, _recreateSkipedTime, _arriveDelay);
};

// How many orders a giver offers, and how costly, by the player's level.
class OrdersLevelConfig final : public BaseConfig {
public:
  // The row of the highest level at or below this one; none below the first.
  const OrderByLevel* GetOrdersByLevel(int level) const;

  // Rows in ascending level from level 1, so that every level has its row.
  std::vector<std::string> Validate() const;

  std::vector<OrderByLevel> OrdersByLevels;  // In ascending level.

  STORED(OrdersLevelConfig, BaseConfig, OrdersByLevels);
};

// Finds the entry of a level in a list in ascending level.
template <class T, class LevelOf>
const T* FindLevelBracket(const std::vector<T>& list, int level, LevelOf levelOf) {
  for (size_t index = 0; index < list.size(); ++index)
    if (levelOf(list[index]) <= level && (index + 1 == list.size() || levelOf(list[index + 1]) > level))
      return &list[index];
  return nullptr;
}

}  // namespace Tidewell
