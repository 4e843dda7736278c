/*
 * Works out what a mine cell holds and checks the configs behind it. MineConfig picks the band for
 * a depth, and the band then fills one cell per call: a random band draws rock and item by rate, a
 * predefined one looks them up by column. The Validate methods gather messages and change nothing.
 */
#include "game/mine/mine_configs.h"

#include "base/math/random.h"
#include "base/text/format.h"
#include "game/core/collections/lists.h"
#include "game/core/collections/random_picks.h"

namespace Tidewell {

std::vector<std::pair<Ref<MineTileConfig>, float>> RandomMineDepthConfig::GetMineTileConfigs() const {
  std::vector<std::pair<Ref<MineTileConfig>, float>> tiles;
  for (const TileElement& element : _tileElements) tiles.emplace_back(element._mineTileConfig, element._rate);
  return tiles;
}

std::vector<std::pair<Ref<MineItemConfig>, float>> RandomMineDepthConfig::GetMineItemConfigs(
    const Ref<MineTileConfig>& tile) const {
  std::vector<std::pair<Ref<MineItemConfig>, float>> items;
  // Rock that lists no items gets an empty list, so not even the element for no item takes part.
  if (!tile || tile->MineItemConfigs().empty()) return items;
  for (const ItemElement& element : _itemElements) {
    // For rock that lists only A, the elements A at rate 1, none at rate 3 and B at rate 2 leave A
    // and none, with weights 1 and 3.
    const bool allowed = !element._mineItemConfig || Contains(tile->MineItemConfigs(), element._mineItemConfig);
    if (allowed) items.emplace_back(element._mineItemConfig, element._rate);
  }
  return items;
}

MineCellConfigs RandomMineDepthConfig::GetConfigs(int /*columnIndex*/, Random& random) const {
  MineCellConfigs cell;
  // The rock must be drawn first, because it decides which items can be drawn.
  cell.Tile = GetRandomItem(GetMineTileConfigs(), random);
  cell.Item = GetRandomItem(GetMineItemConfigs(cell.Tile), random);
  return cell;
}

std::vector<std::string> RandomMineDepthConfig::Validate() const {
  std::vector<std::string> errors;
  if (_tileElements.empty()) errors.push_back("_tileElements: must not be empty");
  for (const TileElement& element : _tileElements)
    if (!element._mineTileConfig) errors.push_back("_tileElements: _mineTileConfig must be set");
  return errors;
}

MineCellConfigs PredefinedMineDepthConfig::GetConfigs(int columnIndex, Random& /*random*/) const {
  // A column outside the row yields a cell with neither rock nor item. The test for negatives has
  // to precede the cast to size_t.
  if (columnIndex < 0 || columnIndex >= static_cast<int>(_elements.size())) return {};
  return _elements[static_cast<size_t>(columnIndex)].Pack();
}

std::vector<std::string> PredefinedMineDepthConfig::Validate() const {
  std::vector<std::string> errors;
  if (_elements.size() != 8) errors.push_back("_elements: must hold exactly 8 entries, one for each column");
  for (const Element& element : _elements)
    if (!element._mineTileConfig) errors.push_back("_elements: _mineTileConfig must be set");
  return errors;
}

// Scans the whole list, so the result does not hang on the order of the bands. With bands at 0, 10
// and 25, depth 12 gives the one at 10; of two with equal depth the earlier stays.
Ref<IMineDepthConfig> MineConfig::GetMineDepthConfig(int depth) const {
  Ref<IMineDepthConfig> taken;
  for (const Ref<BaseMineDepthConfig>& band : _mineDepthConfigs) {
    if (!band || band->Depth() > depth) continue;
    if (!taken || band->Depth() > taken->Depth()) taken = band;
  }
  return taken;
}

std::vector<std::string> MineConfig::Validate() const {
  std::vector<std::string> errors;
  for (size_t index = 1; index < _mineDepthConfigs.size(); ++index) {
    const auto& above = _mineDepthConfigs[index - 1];
    const auto& band = _mineDepthConfigs[index];
    // Equal depths are reported too: 0, 10, 10 gives an error for index 2. Pairs with an unset
    // band are passed over.
    if (above && band && above->Depth() >= band->Depth())
      errors.push_back(Format("{0}[{1}]: must start deeper than the band before it", "_mineDepthConfigs", index));
  }
  return errors;
}

REGISTER_STORED(MineItemConfig);
REGISTER_STORED(MineToolConfig);
REGISTER_STORED(MineContainerConfig);
REGISTER_STORED(MineResourceConfig);
REGISTER_STORED(MineTileConfig);
REGISTER_STORED(BaseMineDepthConfig);
REGISTER_CHECKED_STORED(RandomMineDepthConfig);
REGISTER_CHECKED_STORED(PredefinedMineDepthConfig);
REGISTER_CHECKED_STORED(MineConfig);

}  // namespace Tidewell
