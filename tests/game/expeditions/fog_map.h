/*
 * Builds a small fogged map by hand, with LocationTile objects in a grid, simple items standing on
 * them and a logic object that hands the grid to the code under test. Two units are in use: tile
 * positions count columns and rows, while cell positions count the cells inside them, and Size
 * converts between the two. Items and tiles refer to each other, so Place and Remove update both
 * sides. Tiles that uncover by themselves must be set before anything is placed on them, because
 * that step replaces the tile object.
 */
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "game/expeditions/clouds/clouds_config.h"
#include "game/location/tiles/location_tile.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/location_item_model.h"
#include "tests/game/location/tiles/tiled_stubs.h"

namespace Tidewell::Testing {

// An item that only stands somewhere: blocking the way unless told otherwise.
class StandingItem final : public virtual ILocationItem {
public:
  StandingItem(uint32_t itemId, Vector2Int cell, Vector2Int dimensions, LocationItemLogicFlags flags = {})
      : _model(New<LocationItemModel>(itemId)), _dimensions(dimensions), _flags(flags) {
    // The cell is kept in the model alone, so UpdatePosition and readers of the model agree on it.
    _model->SetAxialPosition(cell);
  }

  const std::string& Uid() const override { return _uid; }
  uint32_t ItemId() const override { return _model->ItemId(); }
  Vector2Int Dimensions() const override { return _dimensions; }
  // Kind and uid are the same text for every standing item; ItemId is what tells them apart.
  const std::string& LocationItemKind() const override { return _uid; }
  const Ref<BaseLocationItemConfig>& Config() const override { return _config; }
  const Ref<ILocationItemModel>& Model() const override { return _model; }
  LocationItemLogicFlags LogicFlags() const override { return _flags; }
  Ref<IState> ActiveState() const override { return nullptr; }
  float VisibleAlpha() const override { return _alpha; }
  void SetVisibleAlpha(float alpha) override { _alpha = alpha; }
  // FogMap fills and clears this list through the reference. The pointers are weak, so an item
  // does not keep its tiles alive.
  std::vector<Weak<ILocationTile>>& Tiles() override { return _tiles; }
  bool HasContext() const override { return false; }
  LocationItemContext& GetOrCreateContext() override { return _context; }
  void PrepareDecorators() override {}
  Task<> Prepare() override { return {}; }
  Task<> Enter() override { return {}; }
  void Dispose() override {}
  bool ContainsState(const std::string&) const override { return false; }
  Task<> SwitchState(std::string) override { return {}; }
  Task<> DecorateState(Ref<IDecoratorConfig>) override { return {}; }
  // Moves only the model's cell; the tile lists stay as Place left them.
  void UpdatePosition(Vector2Int cell) override { _model->SetAxialPosition(cell); }
  void UpdateContract(const Ref<Contract>&, bool) override {}
  std::vector<Ref<IItemConsumableAttachment>> GetRequiredAttachments() const override { return {}; }

private:
  std::string _uid = "standing";
  // Never assigned, so Config() returns a null reference.
  Ref<BaseLocationItemConfig> _config;
  Ref<ILocationItemModel> _model;
  Vector2Int _dimensions;
  LocationItemLogicFlags _flags;
  float _alpha = 1;
  std::vector<Weak<ILocationTile>> _tiles;
  LocationItemContext _context;
};

// A map of tiles of four by four cells, all in the fog unless opened, with items laid on them by hand.
class FogMap final : public StubTilesModule {
public:
  static constexpr int Size = 4;

  FogMap(int columns, int rows) : _columns(columns), _rows(rows) {
    // Tiles are added row by row, the order that Index relies on: with three columns, tile (1, 2)
    // is at 2 * 3 + 1 = 7.
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column)
        _tiles.push_back(New<LocationTile>(Vector2Int{column, row}, Size, Size, true, false, false));
    Relink();
  }

  // Autouncover is fixed when a tile is made, so such a tile is made anew.
  void SetAutoUncover(Vector2Int position) {
    // The new tile takes over the cloud state, but not the items or links of the old one.
    auto& tile = _tiles[Index(position)];
    tile = New<LocationTile>(position, Size, Size, tile->InClouds(), false, true);
    // The neighbours still refer to the replaced tile until they are linked again.
    Relink();
  }

  // The position must lie on the map, as it is not checked here; GetTileByPosition returns null
  // outside it.
  Ref<LocationTile> Tile(Vector2Int position) const { return Cast<LocationTile>(_tiles[Index(position)]); }
  Ref<LocationTile> Tile(int column, int row) const { return Tile({column, row}); }

  int TileColumns() const override { return Size; }
  int TileRows() const override { return Size; }
  Ref<ILocationTile> GetTileByPosition(Vector2Int position) const override {
    if (position.X < 0 || position.Y < 0 || position.X >= _columns || position.Y >= _rows) return nullptr;
    return _tiles[Index(position)];
  }
  Ref<ILocationTile> GetTileByDimensions(Vector2Int cell) const override {
    // Negative cells are refused before the division, which rounds towards zero: -1 / 4 is 0 and
    // would pass for the first column.
    if (cell.X < 0 || cell.Y < 0) return nullptr;
    return GetTileByPosition({cell.X / Size, cell.Y / Size});
  }

  // Lays an item on every tile that its footprint touches, and links those tiles.
  Ref<StandingItem> Place(uint32_t itemId, Vector2Int cell, Vector2Int dimensions, LocationItemLogicFlags flags = {}) {
    auto item = New<StandingItem>(itemId, cell, dimensions, flags);
    ILocationTile::Tiles tiles;
    // Collects each touched tile once and skips cells off the map. A 2 by 1 item at cell (3, 0)
    // covers cells 3 and 4, so it lies on tiles (0, 0) and (1, 0).
    for (int i = 0; i < dimensions.X; ++i)
      for (int j = 0; j < dimensions.Y; ++j)
        if (const auto tile = GetTileByDimensions(cell + Vector2Int{i, j});
            tile && std::ranges::find(tiles, tile) == tiles.end())
          tiles.push_back(tile);
    for (const auto& tile : tiles) {
      item->Tiles().push_back(tile);
      tile->AddLocationItem(item);
      // An item within one tile links nothing; otherwise each tile gets the whole list, itself
      // included.
      if (tiles.size() > 1) tile->AddLinkedTiles(tiles);
    }
    return item;
  }

  // A rock in the middle of every tile but those given, so that only what is cleared opens.
  void FillWithRocks(const std::vector<Vector2Int>& except) {
    // Rocks take ids from 1000 upwards, so items placed by hand need other ids to stay distinct.
    uint32_t id = 1000;
    // The rock for tile (2, 1) stands at cell (9, 5). It is one cell in size, so it never reaches
    // a second tile or links any.
    for (int row = 0; row < _rows; ++row)
      for (int column = 0; column < _columns; ++column)
        if (std::ranges::find(except, Vector2Int{column, row}) == except.end())
          _rocks[Index({column, row})] = Place(id++, {column * Size + 1, row * Size + 1}, {1, 1});
  }
  void ClearRock(Vector2Int position) {
    // A tile without a rock is left as it is. The entry stays after clearing, but the rock's tile
    // list is then empty, so clearing twice does no harm.
    if (const auto found = _rocks.find(Index(position)); found != _rocks.end()) Remove(found->second);
  }

  void Remove(const Ref<StandingItem>& item) {
    for (const auto& weak : item->Tiles())
      if (const auto tile = weak.Lock()) tile->RemoveLocationItem(item);
    // Emptied only after the loop, which walks this same list.
    item->Tiles().clear();
  }

private:
  size_t Index(Vector2Int position) const { return static_cast<size_t>(position.Y * _columns + position.X); }

  void Relink() {
    for (int row = 0; row < _rows; ++row)
      for (int column = 0; column < _columns; ++column) {
        // Gives null beyond the edge, so border tiles get null neighbours there.
        const auto at = [&](int dx, int dy) { return GetTileByPosition({column + dx, row + dy}); };
        // The four sides come first, starting with the previous row and then the next column, and
        // the four corners follow.
        Tile(column, row)
            ->SetupNeighborhoods(at(0, -1), at(1, 0), at(0, 1), at(-1, 0), at(-1, -1), at(1, -1), at(-1, 1), at(1, 1));
      }
  }

  int _columns;
  int _rows;
  std::unordered_map<size_t, Ref<StandingItem>> _rocks;
};

// The logic that a fog module reads: the map's tiles, and no scene.
class FogLogic final : public StubTiledLogic {
public:
  // The map is shared, not copied, so changes made to it later are seen through this logic.
  explicit FogLogic(Ref<ILocationTilesModule> tiles) : _tiles(std::move(tiles)) {}
  Ref<ILocationTilesModule> LocationTilesModule() const override { return _tiles; }

private:
  Ref<ILocationTilesModule> _tiles;
};

}  // namespace Tidewell::Testing
