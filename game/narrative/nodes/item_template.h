#pragma once

#include <string>
#include <vector>

#include "base/stored/stored.h"

namespace Tidewell {

class BaseLocationItemConfig;

// Names items by their config, their cell and their states. A negative column or row, or no states, match any.
class ItemTemplate {
public:
  int ColumnIndex() const { return _columnIndex; }
  void SetColumnIndex(int column) { _columnIndex = column; }
  int RowIndex() const { return _rowIndex; }
  void SetRowIndex(int row) { _rowIndex = row; }
  const Ref<BaseLocationItemConfig>& LocationItemConfig() const { return _locationItemConfig; }
  void SetLocationItemConfig(Ref<BaseLocationItemConfig> config) { _locationItemConfig = std::move(config); }
  const std::vector<std::string>& States() const { return _states; }
  void SetStates(std::vector<std::string> states) { _states = std::move(states); }

private:
  int _columnIndex = -1;
  int _rowIndex = -1;
  Ref<BaseLocationItemConfig> _locationItemConfig;
  std::vector<std::string> _states;

  STORED_RECORD(_columnIndex, _rowIndex, _locationItemConfig, _states);
};

}  // namespace Tidewell
