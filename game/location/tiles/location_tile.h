#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/math/vector.h"
#include "base/object/enum.h"
#include "base/object/object.h"

namespace Tidewell {

class ILocationItem;

enum class LocationTileFlags : uint32_t {
  MultipleSidesOpenable = 1,
  CloudsDisabled = 1024,
  AutoUncoverIfAlone = 2048,
  StartTile = 4096,
  HasVisibleItems = 1048576,
};
ENUM_NAMES(LocationTileFlags, MultipleSidesOpenable, CloudsDisabled, AutoUncoverIfAlone, StartTile, HasVisibleItems);
ENUM_FLAGS(LocationTileFlags);

// One cell of a tile grid: a block of the location's cells under one fog state, with the items that stand on it and
// its eight neighbours.
class ILocationTile : public virtual Object {
public:
  using Tiles = std::vector<Ref<ILocationTile>>;

  virtual int Column() const = 0;
  virtual int Row() const = 0;
  Vector2Int Position() const { return {Column(), Row()}; }
  // Cells of the location per tile.
  virtual int Columns() const = 0;
  virtual int Rows() const = 0;

  // Some item on it bars the way, or the view.
  virtual bool HasBlockByLocationItems() const = 0;
  virtual bool HasVisibilityBlock() const = 0;
  virtual bool AutoUncover() const = 0;
  virtual bool AutoUncoverIfAlone() const = 0;
  // Under the fog, unless the clouds are switched off over it.
  virtual bool InClouds() const = 0;
  virtual bool InCloudsPartial() const = 0;
  virtual void SetInCloudsPartial(bool partial) = 0;
  virtual bool IsLocked() const = 0;
  virtual bool IsOpened() const = 0;
  virtual bool IsClickable() const = 0;
  virtual LocationTileFlags Flags() const = 0;
  virtual void SetFlags(LocationTileFlags flags) = 0;
  bool HasFlag(LocationTileFlags flag) const { return (Flags() & flag) == flag; }
  void AddFlag(LocationTileFlags flag) { SetFlags(Flags() | flag); }
  void RemoveFlag(LocationTileFlags flag) { SetFlags(Flags() & ~flag); }

  // Neighbours are null where there is no tile.
  virtual Ref<ILocationTile> Up() const = 0;
  virtual const std::array<Vector2Int, 4>& UpSide() const = 0;
  virtual Ref<ILocationTile> Right() const = 0;
  virtual const std::array<Vector2Int, 4>& RightSide() const = 0;
  virtual Ref<ILocationTile> Down() const = 0;
  virtual const std::array<Vector2Int, 4>& DownSide() const = 0;
  virtual Ref<ILocationTile> Left() const = 0;
  virtual const std::array<Vector2Int, 4>& LeftSide() const = 0;
  virtual Ref<ILocationTile> UpLeft() const = 0;
  virtual Ref<ILocationTile> UpRight() const = 0;
  virtual Ref<ILocationTile> DownLeft() const = 0;
  virtual Ref<ILocationTile> DownRight() const = 0;
  virtual const std::array<Vector2Int, 4>& CenterSide() const = 0;
  // Up, Right, Down, Left, UpLeft, UpRight, DownLeft, DownRight.
  virtual std::array<Ref<ILocationTile>, 8> Neighborhoods() const = 0;
  // The location's cells under the tile, row by row.
  virtual const std::vector<Vector2Int>& LocationItemTiles() const = 0;
  // The other tiles under the items that this one shares with them, in the order of linking; empty when none.
  virtual Tiles LinkedTiles() const = 0;
  // In the order of arrival; empty when none.
  virtual const std::vector<Ref<ILocationItem>>& LocationItems() const = 0;

  virtual void AddLocationItem(const Ref<ILocationItem>& item) = 0;
  virtual void RemoveLocationItem(const Ref<ILocationItem>& item) = 0;
  virtual void AddLinkedTiles(const Tiles& tiles) = 0;
  // Works out again what its items make of it.
  virtual void UpdateLocationItems() = 0;

  // With `visibleItems`, collects every item that shows through one of its tiles, once for each such tile.
  virtual bool HasVisibleItems(bool selfCheck, std::vector<Ref<ILocationItem>>* visibleItems = nullptr) const = 0;
  virtual bool HasUncoveredNeighborhoods() const = 0;
  virtual bool IsCompletelyVisible() const = 0;
  virtual bool IsVisible() const = 0;
  // The fog lifts for good.
  virtual void Uncover() = 0;
};

class LocationTile final : public ILocationTile {
public:
  static constexpr int NEIGHBORHOODS = 8;

  LocationTile(Vector2Int position, int columns, int rows, bool isCloudy, bool isLocked, bool autoUncover);

  void SetupNeighborhoods(Ref<ILocationTile> up, Ref<ILocationTile> right, Ref<ILocationTile> down,
                          Ref<ILocationTile> left, Ref<ILocationTile> upLeft, Ref<ILocationTile> upRight,
                          Ref<ILocationTile> downLeft, Ref<ILocationTile> downRight);
  void SetInClouds(bool inClouds) { _inClouds = inClouds; }

  int Column() const override { return _column; }
  int Row() const override { return _row; }
  int Columns() const override { return _columns; }
  int Rows() const override { return _rows; }
  bool HasBlockByLocationItems() const override { return _hasBlockByLocationItems; }
  bool HasVisibilityBlock() const override { return _hasVisibilityBlock; }
  bool AutoUncover() const override { return _autoUncover; }
  bool AutoUncoverIfAlone() const override { return HasFlag(LocationTileFlags::AutoUncoverIfAlone); }
  bool InClouds() const override { return _inClouds && !HasFlag(LocationTileFlags::CloudsDisabled); }
  bool InCloudsPartial() const override { return _inCloudsPartial; }
  void SetInCloudsPartial(bool partial) override { _inCloudsPartial = partial; }
  bool IsLocked() const override { return _isLocked; }
  bool IsOpened() const override;
  bool IsClickable() const override;
  LocationTileFlags Flags() const override { return _flags; }
  void SetFlags(LocationTileFlags flags) override { _flags = flags; }

  Ref<ILocationTile> Up() const override { return Neighbour(0); }
  const std::array<Vector2Int, 4>& UpSide() const override { return _upSide; }
  Ref<ILocationTile> Right() const override { return Neighbour(1); }
  const std::array<Vector2Int, 4>& RightSide() const override { return _rightSide; }
  Ref<ILocationTile> Down() const override { return Neighbour(2); }
  const std::array<Vector2Int, 4>& DownSide() const override { return _downSide; }
  Ref<ILocationTile> Left() const override { return Neighbour(3); }
  const std::array<Vector2Int, 4>& LeftSide() const override { return _leftSide; }
  Ref<ILocationTile> UpLeft() const override { return Neighbour(4); }
  Ref<ILocationTile> UpRight() const override { return Neighbour(5); }
  Ref<ILocationTile> DownLeft() const override { return Neighbour(6); }
  Ref<ILocationTile> DownRight() const override { return Neighbour(7); }
  const std::array<Vector2Int, 4>& CenterSide() const override { return _centerSide; }
  std::array<Ref<ILocationTile>, 8> Neighborhoods() const override;
  const std::vector<Vector2Int>& LocationItemTiles() const override { return _locationItemTiles; }
  Tiles LinkedTiles() const override;
  const std::vector<Ref<ILocationItem>>& LocationItems() const override { return _locationItems; }

  void AddLocationItem(const Ref<ILocationItem>& item) override;
  void RemoveLocationItem(const Ref<ILocationItem>& item) override;
  void AddLinkedTiles(const Tiles& tiles) override;
  void UpdateLocationItems() override;

  bool HasVisibleItems(bool selfCheck, std::vector<Ref<ILocationItem>>* visibleItems = nullptr) const override;
  bool HasUncoveredNeighborhoods() const override;
  bool IsCompletelyVisible() const override;
  bool IsVisible() const override;
  void Uncover() override { _inClouds = false; }

private:
  // Neighbours point at each other, so they are held weakly: the tiles module owns every tile.
  Ref<ILocationTile> Neighbour(int index) const;
  bool IsAlone(const ILocationItem& item) const;

  int _column = 0;
  int _row = 0;
  int _columns = 1;
  int _rows = 1;
  bool _inClouds = false;
  bool _inCloudsPartial = false;
  bool _isLocked = false;
  bool _autoUncover = false;
  LocationTileFlags _flags{};
  bool _hasBlockByLocationItems = false;
  bool _hasVisibilityBlock = false;
  std::vector<Ref<ILocationItem>> _locationItems;
  std::vector<Weak<ILocationTile>> _linkedTiles;
  std::vector<Vector2Int> _locationItemTiles;
  std::array<Weak<ILocationTile>, NEIGHBORHOODS> _neighborhoodTiles;
  std::array<Vector2Int, 4> _upSide{};
  std::array<Vector2Int, 4> _rightSide{};
  std::array<Vector2Int, 4> _downSide{};
  std::array<Vector2Int, 4> _leftSide{};
  std::array<Vector2Int, 4> _centerSide{};
};

// (Column + Columns / 2, Row + Rows / 2).
Vector2Int GetCenter(const ILocationTile& tile);

}  // namespace Tidewell
