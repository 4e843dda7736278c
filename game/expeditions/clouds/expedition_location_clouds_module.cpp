#include "game/expeditions/clouds/expedition_location_clouds_module.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <ranges>

#include "engine/loop/engine.h"
#include "game/core/log/log.h"
#include "game/expeditions/clouds/clouds_config.h"
#include "game/expeditions/clouds/location_cloud.h"
#include "game/location/tiles/location_tiles_module.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

namespace {

constexpr size_t CandidatesCapacity = 512;

// The four edge neighbours, in the order in which the fog spreads.
std::array<Ref<ILocationTile>, 4> SpreadNeighbours(const ILocationTile& tile) {
  return {tile.Up(), tile.Right(), tile.Left(), tile.Down()};
}

// All eight, in the order in which the clouds around a tile are looked at.
std::array<Ref<ILocationTile>, 8> RingNeighbours(const ILocationTile& tile) {
  return {tile.Up(),      tile.Right(),  tile.Down(),      tile.Left(),
          tile.UpRight(), tile.UpLeft(), tile.DownRight(), tile.DownLeft()};
}

void EraseCell(std::vector<Vector2Int>& cells, Vector2Int cell) {
  if (const auto found = std::ranges::find(cells, cell); found != cells.end()) cells.erase(found);
}

void EraseCells(std::vector<Vector2Int>& cells, const std::array<Vector2Int, 4>& side) {
  for (const Vector2Int cell : side) EraseCell(cells, cell);
}

bool IsOpen(const Ref<ILocationTile>& tile) { return tile && !tile->InClouds(); }

int FloorDivide(int value, int divisor) {
  const int quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

}  // namespace

// What one generation shares among its passes: the candidate cells that no cloud has taken yet, as a bit for each cell
// of the rectangle of the tiles that it looks at. Every candidate is gathered before the first cloud takes any, so one
// bit says both; a block is tested a row at a time from a word or two, and the bits of the fog of a large map, which
// its clouds take in a random order, stay in a core's own cache. The module keeps it for the next generation, lists
// and all, so that a large map's fog allocates nothing for its cells.
struct ExpeditionLocationCloudsModule::Generation {
  static constexpr size_t WordBits = 64;

  void Start(Vector2Int tileSize) {
    TileSize = tileSize;
    FreeCells.clear();
    NearCells.clear();
    Planned.clear();
    FreeCells.reserve(CandidatesCapacity);
    NearCells.reserve(CandidatesCapacity);
    const size_t tileCellCount = static_cast<size_t>(std::max(0, tileSize.X * tileSize.Y));
    Cells.clear();
    Cells.reserve(tileCellCount);
    VisibleItems.clear();
  }

  // The rectangle of the tiles given.
  void Cover(const std::vector<TileInfo>& infos) {
    if (infos.empty()) return Span({}, {});
    Vector2Int min{INT32_MAX, INT32_MAX}, max{INT32_MIN, INT32_MIN};
    for (const TileInfo& info : infos) {
      const Vector2Int first{info.Tile->Column() * TileSize.X, info.Tile->Row() * TileSize.Y};
      min = {std::min(min.X, first.X), std::min(min.Y, first.Y)};
      max = {std::max(max.X, first.X + TileSize.X), std::max(max.Y, first.Y + TileSize.Y)};
    }
    Span(min, max);
  }

  // The cells from `min`, a tile's first cell, up to `max`, past a tile's last.
  void Span(Vector2Int min, Vector2Int max) {
    Min = min;
    Width = std::max(0, max.X - min.X);
    Height = std::max(0, max.Y - min.Y);
    SquaresWidth = 0;
    SquareTiles.clear();
    Free.assign((static_cast<size_t>(Width) * static_cast<size_t>(Height) + WordBits - 1) / WordBits, 0);
    if (TileSize.X > 0 && TileSize.Y > 0) {
      SquaresWidth = Width / TileSize.X;
      SquareTiles.assign(static_cast<size_t>(SquaresWidth) * static_cast<size_t>(Height / TileSize.Y), nullptr);
      SquareLooked.assign(SquareTiles.size(), false);
    }
  }

  // The slot of the tile over a square of tiles, or null outside the rectangle, which starts on a tile's first cell.
  Ref<ILocationTile>* SquareTile(Vector2Int square) {
    if (SquaresWidth <= 0) return nullptr;
    const int x = square.X - Min.X / TileSize.X, y = square.Y - Min.Y / TileSize.Y;
    const size_t index = static_cast<size_t>(y) * static_cast<size_t>(SquaresWidth) + static_cast<size_t>(x);
    if (x < 0 || y < 0 || x >= SquaresWidth || index >= SquareTiles.size()) return nullptr;
    return &SquareTiles[index];
  }
  bool LookUp(Ref<ILocationTile>* slot) {
    const auto index = static_cast<size_t>(slot - SquareTiles.data());
    if (SquareLooked[index]) return false;
    SquareLooked[index] = true;
    return true;
  }

  // Outside the rectangle, none.
  std::optional<size_t> IndexOf(Vector2Int cell) const {
    const int x = cell.X - Min.X, y = cell.Y - Min.Y;
    if (x < 0 || y < 0 || x >= Width || y >= Height) return std::nullopt;
    return static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x);
  }
  bool IsFree(size_t index) const { return (Free[index / WordBits] >> (index % WordBits) & 1) != 0; }
  // The mask of `count` bits from `shift` on in a word; `count` is at least one.
  static uint64_t Bits(size_t shift, size_t count) { return (~uint64_t{0} >> (WordBits - count)) << shift; }
  // Whether the `length` cells from `index` on are all free; `length` is at least one.
  bool AreFree(size_t index, size_t length) const {
    for (;;) {
      const size_t shift = index % WordBits;
      const size_t count = std::min(length, WordBits - shift);
      const uint64_t bits = Bits(shift, count);
      if ((Free[index / WordBits] & bits) != bits) return false;
      if ((length -= count) == 0) return true;
      index += count;
    }
  }
  void Take(size_t index, size_t length) {
    while (length > 0) {
      const size_t shift = index % WordBits;
      const size_t count = std::min(length, WordBits - shift);
      Free[index / WordBits] &= ~Bits(shift, count);
      index += count;
      length -= count;
    }
  }

  // The cell's place, when it is a candidate that no cloud has taken yet.
  std::optional<size_t> FreeCandidate(Vector2Int cell) const {
    const auto index = IndexOf(cell);
    if (!index || !IsFree(*index)) return std::nullopt;
    return index;
  }
  // True when the cell was not a candidate yet.
  bool AddCandidate(Vector2Int cell) {
    const auto index = IndexOf(cell);
    if (!index) return false;
    uint64_t& word = Free[*index / WordBits];
    const uint64_t bit = uint64_t{1} << (*index % WordBits);
    if ((word & bit) != 0) return false;
    word |= bit;
    return true;
  }
  // The block's cells within the rectangle are taken.
  void Use(Vector2Int anchor, Vector2Int dimensions) {
    if (dimensions.X <= 0 || dimensions.Y <= 0) return;
    const int left = std::max(anchor.X, Min.X), right = std::min(anchor.X + dimensions.X, Min.X + Width);
    const int top = std::max(anchor.Y, Min.Y), bottom = std::min(anchor.Y + dimensions.Y, Min.Y + Height);
    for (int y = top; y < bottom && left < right; ++y) Take(*IndexOf({left, y}), static_cast<size_t>(right - left));
  }

  // A cloud to be made over the block, whose cells are taken at once.
  void Plan(const Ref<CloudItemInfo>& info, Vector2Int anchor, Vector2Int dimensions) {
    Use(anchor, dimensions);
    Planned.push_back({info, anchor, dimensions});
  }

  struct PlannedCloud {
    Ref<CloudItemInfo> Info;
    Vector2Int Anchor;
    Vector2Int Dimensions;
  };

  Vector2Int Min;
  int Width = 0;
  int Height = 0;
  std::vector<uint64_t> Free;
  Vector2Int TileSize;
  // The tiles under the rectangle, a square of cells each, found when a cloud first meets them: a cloud of the
  // largest kind lies on four tiles, and its neighbours on the same ones.
  int SquaresWidth = 0;
  std::vector<Ref<ILocationTile>> SquareTiles;
  std::vector<bool> SquareLooked;
  // In the order in which the passes took them.
  std::vector<PlannedCloud> Planned;
  // Scratch for putting the plan in the order of the tiles.
  std::vector<uint32_t> SquareStarts;
  std::vector<uint32_t> SquareOrder;
  std::vector<Vector2Int> FreeCells;
  std::vector<Vector2Int> NearCells;
  // What is left of the tile at hand, and its visible items.
  std::vector<Vector2Int> Cells;
  std::vector<Ref<ILocationItem>> VisibleItems;
};

ExpeditionLocationCloudsModule::ExpeditionLocationCloudsModule(Ref<ICloudsConfig> config,
                                                               const Ref<ITiledLocationLogic>& locationProvider)
    : _locationProvider(locationProvider),
      _tilesModule(locationProvider ? locationProvider->LocationTilesModule() : nullptr),
      _config(std::move(config)) {}

ExpeditionLocationCloudsModule::~ExpeditionLocationCloudsModule() = default;

void ExpeditionLocationCloudsModule::Release() {
  ReleaseClouds();
  _locationProvider = nullptr;
  _tilesModule = nullptr;
  _config = nullptr;
}

// The cloud entered last over the cell: it is one of those on the cell's tile, unless its block reaches past its
// tiles.
Ref<LocationCloud> ExpeditionLocationCloudsModule::CloudAt(Vector2Int cell) const {
  const uint8_t* covers = _cloudsByDimension.Find(cell);
  if (!covers || *covers == 0) return nullptr;
  const auto holds = [cell](const LocationCloud& cloud) {
    const Vector2Int offset = cell - cloud.Position();
    const Vector2Int dimensions = cloud.Dimensions();
    return offset.X >= 0 && offset.Y >= 0 && offset.X < dimensions.X && offset.Y < dimensions.Y;
  };
  if (const Ref<ILocationTile> tile = _tilesModule ? _tilesModule->GetTileByDimensions(cell) : nullptr)
    for (LocationCloud* const cloud : CloudsOnTile(*tile) | std::views::reverse)
      if (holds(*cloud)) return Ref(cloud);
  for (const auto& cloud : _clouds | std::views::reverse)
    if (holds(*cloud)) return cloud;
  return nullptr;
}

std::vector<Ref<LocationCloud>> ExpeditionLocationCloudsModule::CloudsOn(const Ref<ILocationTile>& tile) const {
  if (!tile) return {};
  const auto clouds = CloudsOnTile(*tile);
  return {clouds.begin(), clouds.end()};
}

std::span<LocationCloud* const> ExpeditionLocationCloudsModule::CloudsOnTile(const ILocationTile& tile) const {
  const CloudsOfTile* clouds = _cloudsByTile.Find(tile.Position());
  return clouds ? std::span<LocationCloud* const>(clouds->data(), clouds->size()) : std::span<LocationCloud* const>();
}

// Both tables span the map, so that a cloud is entered with a write per cell; a cell beyond it widens them.
void ExpeditionLocationCloudsModule::SizeTables() {
  if (!_tilesModule) return;
  const Vector2Int tileSize = _tilesModule->TileDimension();
  Vector2Int min{INT32_MAX, INT32_MAX}, max{INT32_MIN, INT32_MIN};
  for (const auto& tile : _tilesModule->LocationTiles()) {
    min = {std::min(min.X, tile->Column()), std::min(min.Y, tile->Row())};
    max = {std::max(max.X, tile->Column() + 1), std::max(max.Y, tile->Row() + 1)};
  }
  if (min.X > max.X || (!_cloudsByTile.IsEmpty() && _cloudsByTile.Min() == min && _cloudsByTile.Max() == max)) return;
  _cloudsByTile.Reset(min, max);
  _cloudsByDimension.Reset({min.X * tileSize.X, min.Y * tileSize.Y}, {max.X * tileSize.X, max.Y * tileSize.Y});
}

void ExpeditionLocationCloudsModule::GenerateClouds() {
  ReleaseClouds();
  if (!_tilesModule) return Log::Error("[ExpeditionLocationCloudsModule] Missing tiles module");
  // Each tile's cells are taken while the tile and its neighbours are at hand from its info, over the rectangle that
  // the tables span, which is every tile's.
  SizeTables();
  std::unique_ptr<Generation> generation = BeginGeneration();
  const Vector2Int tileSize = generation->TileSize;
  if (_cloudsByTile.IsEmpty())
    generation->Span({}, {});
  else
    generation->Span({_cloudsByTile.Min().X * tileSize.X, _cloudsByTile.Min().Y * tileSize.Y},
                     {_cloudsByTile.Max().X * tileSize.X, _cloudsByTile.Max().Y * tileSize.Y});
  for (const auto& tile : _tilesModule->LocationTiles())
    if (tile->InClouds()) Collect(*generation, GetTileInfo(tile));
  EnterClouds(FinishGeneration(std::move(generation)));
}

void ExpeditionLocationCloudsModule::GenerateClouds(const std::vector<TileInfo>& tileInfos) {
  GenerateView(GenerateLocationClouds(tileInfos));
}

ExpeditionLocationCloudsModule::TileInfo ExpeditionLocationCloudsModule::GetTileInfo(
    const Ref<ILocationTile>& tile) const {
  const auto sideVisible = [](const Ref<ILocationTile>& side) { return side && side->HasVisibleItems(true); };
  return {.Tile = tile,
          .IsVisible = !tile->InClouds(),
          .HasVisibleLocationItems = tile->HasVisibleItems(false),
          .UpTileVisibility = sideVisible(tile->Up()),
          .RightTileVisibility = sideVisible(tile->Right()),
          .DownTileVisibility = sideVisible(tile->Down()),
          .LeftTileVisibility = sideVisible(tile->Left())};
}

std::vector<Ref<LocationCloud>> ExpeditionLocationCloudsModule::GenerateLocationClouds(
    const std::vector<TileInfo>& tileInfos) {
  if (!_tilesModule) return {};
  std::unique_ptr<Generation> generation = BeginGeneration();
  generation->Cover(tileInfos);
  for (const TileInfo& info : tileInfos) Collect(*generation, info);
  return FinishGeneration(std::move(generation));
}

// Taken for the time of the generation, so that one started from inside it would make its own.
std::unique_ptr<ExpeditionLocationCloudsModule::Generation> ExpeditionLocationCloudsModule::BeginGeneration() {
  std::unique_ptr<Generation> generation = std::exchange(_generation, nullptr);
  if (!generation) generation = std::make_unique<Generation>();
  generation->Start({_tilesModule->TileColumns(), _tilesModule->TileRows()});
  return generation;
}

// The candidate cells of one tile.
void ExpeditionLocationCloudsModule::Collect(Generation& generation, const TileInfo& info) {
  std::vector<Vector2Int>& cells = generation.Cells;
  std::vector<Ref<ILocationItem>>& visibleItems = generation.VisibleItems;
  const size_t tileCellCount = static_cast<size_t>(std::max(0, generation.TileSize.X * generation.TileSize.Y));
  const Ref<ILocationTile>& tile = info.Tile;
  if (info.IsVisible || (info.HasVisibleLocationItems && !tile->InClouds())) return;
  cells.assign(tile->LocationItemTiles().begin(), tile->LocationItemTiles().end());

  const auto& rightSide = tile->RightSide();
  const auto& leftSide = tile->LeftSide();
  if (IsOpen(tile->UpRight())) EraseCell(cells, rightSide.front());
  if (IsOpen(tile->UpLeft())) EraseCell(cells, leftSide.front());
  if (IsOpen(tile->DownRight())) EraseCell(cells, rightSide.back());
  if (IsOpen(tile->DownLeft())) EraseCell(cells, leftSide.back());
  if (info.UpTileVisibility) EraseCells(cells, tile->UpSide());
  if (info.RightTileVisibility) EraseCells(cells, rightSide);
  if (info.DownTileVisibility) EraseCells(cells, tile->DownSide());
  if (info.LeftTileVisibility) EraseCells(cells, leftSide);
  if (cells.empty()) return;

  if (info.HasVisibleLocationItems) {
    tile->HasVisibleItems(false, &visibleItems);
    for (const auto& item : visibleItems) {
      const Vector2Int anchor = item->Model()->AxialPosition();
      const Vector2Int size = item->Dimensions();
      for (int i = 0; i < size.X; ++i)
        for (int j = 0; j < size.Y; ++j) EraseCell(cells, anchor + Vector2Int{i, j});
    }
    visibleItems.clear();
  }

  const bool keptAll = cells.size() >= tileCellCount;
  for (const Vector2Int cell : cells) {
    if (const uint8_t* covers = _cloudsByDimension.Find(cell); covers && *covers) continue;
    if (generation.AddCandidate(cell)) (keptAll ? generation.FreeCells : generation.NearCells).push_back(cell);
  }
  cells.clear();
}

std::vector<Ref<LocationCloud>> ExpeditionLocationCloudsModule::FinishGeneration(std::unique_ptr<Generation> kept) {
  Generation& generation = *kept;
  std::vector<Vector2Int>& freeCells = generation.FreeCells;
  std::vector<Vector2Int>& nearCells = generation.NearCells;
  // Each cell draws one number for both lists, fresh at every generation.
  _positionsSorter.Shuffle(freeCells);
  _positionsSorter.Shuffle(nearCells);

  if (!nearCells.empty()) {
    GenerateMultiType(generation, nearCells, {CloudType::Cloud4x4Small, CloudType::Cloud2x2Small});
    GenerateSingleType(generation, nearCells, CloudType::Cloud1x1);
  }
  for (const CloudType type : {CloudType::Cloud8x8, CloudType::Cloud4x4, CloudType::Cloud2x2})
    GenerateSingleType(generation, freeCells, type);
  std::vector<Ref<LocationCloud>> clouds = MakeClouds(generation);
  generation.Planned.clear();
  generation.SquareTiles.clear();
  _generation = std::move(kept);
  return clouds;
}

// Every cell of the block must be a candidate that no cloud has taken, the anchor too, which the generators have found
// free already. A block that reaches past the generation's rectangle has a cell that is no candidate.
bool ExpeditionLocationCloudsModule::BlockFits(const Generation& generation, Vector2Int anchor, size_t first,
                                               Vector2Int dimensions) const {
  if (dimensions.X <= 0 || dimensions.Y <= 0) return true;
  const auto last = generation.IndexOf(anchor + dimensions - Vector2Int{1, 1});
  if (!last) return false;
  const size_t width = static_cast<size_t>(generation.Width);
  for (size_t row = first; row <= *last; row += width)
    if (!generation.AreFree(row, static_cast<size_t>(dimensions.X))) return false;
  return true;
}

// The planned clouds are made square of tiles after square, so that on a large map each tile is met once while it is
// at hand, where the order of the plan would jump across the map; they come back in the order of the plan, less those
// that lie on no tile.
std::vector<Ref<LocationCloud>> ExpeditionLocationCloudsModule::MakeClouds(Generation& generation) {
  const auto& planned = generation.Planned;
  std::vector<Ref<LocationCloud>> made(planned.size());
  const auto make = [&](size_t index) {
    made[index] = MakeCloud(generation, planned[index].Info, planned[index].Anchor, planned[index].Dimensions);
  };
  const Vector2Int tileSize = generation.TileSize;
  if (tileSize.X > 0 && tileSize.Y > 0 && generation.Width > 0) {
    const size_t squaresWidth = static_cast<size_t>(generation.Width / tileSize.X + 1);
    const size_t squares = squaresWidth * static_cast<size_t>(generation.Height / tileSize.Y + 1);
    const auto squareOf = [&](Vector2Int anchor) {
      const Vector2Int offset = anchor - generation.Min;
      if (offset.X < 0 || offset.Y < 0 || offset.X >= generation.Width || offset.Y >= generation.Height) return squares;
      return static_cast<size_t>(offset.Y / tileSize.Y) * squaresWidth + static_cast<size_t>(offset.X / tileSize.X);
    };
    std::vector<uint32_t>& starts = generation.SquareStarts;
    starts.assign(squares + 2, 0);
    for (const auto& plan : planned) ++starts[squareOf(plan.Anchor) + 1];
    for (size_t square = 1; square < starts.size(); ++square) starts[square] += starts[square - 1];
    std::vector<uint32_t>& order = generation.SquareOrder;
    order.resize(planned.size());
    for (size_t index = 0; index < planned.size(); ++index)
      order[starts[squareOf(planned[index].Anchor)]++] = static_cast<uint32_t>(index);
    for (const uint32_t index : order) make(index);
  } else {
    for (size_t index = 0; index < planned.size(); ++index) make(index);
  }
  std::erase(made, nullptr);
  return made;
}

Ref<LocationCloud> ExpeditionLocationCloudsModule::MakeCloud(Generation& generation, const Ref<CloudItemInfo>& info,
                                                             Vector2Int anchor, Vector2Int dimensions) {
  auto cloud = New<LocationCloud>(info, _locationProvider);
  cloud->SetPosition(anchor);
  const Vector2Int tileSize = generation.TileSize;
  if (tileSize.X > 0 && tileSize.Y > 0) {
    // A tile covers its square of the grid, so one cell of each square that the block meets finds it; square by
    // square down each column of squares, they come in the order of a walk over the block's cells by column.
    const Vector2Int last = anchor + dimensions - Vector2Int{1, 1};
    const Vector2Int firstSquare{FloorDivide(anchor.X, tileSize.X), FloorDivide(anchor.Y, tileSize.Y)};
    const Vector2Int lastSquare{FloorDivide(last.X, tileSize.X), FloorDivide(last.Y, tileSize.Y)};
    cloud->ReserveTiles(static_cast<size_t>(lastSquare.X - firstSquare.X + 1) *
                        static_cast<size_t>(lastSquare.Y - firstSquare.Y + 1));
    for (int column = firstSquare.X; column <= lastSquare.X; ++column)
      for (int row = firstSquare.Y; row <= lastSquare.Y; ++row) {
        const Vector2Int cell{std::max(anchor.X, column * tileSize.X), std::max(anchor.Y, row * tileSize.Y)};
        if (Ref<ILocationTile>* known = generation.SquareTile({column, row})) {
          if (generation.LookUp(known)) *known = _tilesModule->GetTileByDimensions(cell);
          if (*known) cloud->AddTile(*known);
        } else if (const Ref<ILocationTile> tile = _tilesModule->GetTileByDimensions(cell)) {
          cloud->AddTile(tile);
        }
      }
  } else {
    for (int dx = 0; dx < dimensions.X; ++dx)
      for (int dy = 0; dy < dimensions.Y; ++dy)
        if (const Ref<ILocationTile> tile = _tilesModule->GetTileByDimensions(anchor + Vector2Int{dx, dy}))
          cloud->AddTile(tile);
  }
  // A block wholly off the tiles covers nothing that is seen; its cells stay used all the same.
  return cloud->Tiles().empty() ? nullptr : cloud;
}

void ExpeditionLocationCloudsModule::GenerateSingleType(Generation& generation, std::vector<Vector2Int>& cells,
                                                        CloudType type) {
  const Ref<CloudItemInfo> info = _config ? _config->GetCloudItem(type) : nullptr;
  if (!info) return;
  const Vector2Int dimensions = info->Dimensions();
  // Down to the first entry too, so that no candidate is left without fog. What stays gathers at the end of the list,
  // in its order, behind the walk.
  size_t kept = cells.size();
  for (size_t i = cells.size(); i-- > 0;) {
    const Vector2Int anchor = cells[i];
    const auto index = generation.FreeCandidate(anchor);
    if (!index) continue;
    if (BlockFits(generation, anchor, *index, dimensions))
      generation.Plan(info, anchor, dimensions);
    else
      cells[--kept] = anchor;
  }
  cells.erase(cells.begin(), cells.begin() + static_cast<ptrdiff_t>(kept));
}

void ExpeditionLocationCloudsModule::GenerateMultiType(Generation& generation, std::vector<Vector2Int>& cells,
                                                       std::vector<CloudType> types) {
  std::vector<Ref<CloudItemInfo>> infos;
  for (const CloudType type : types)
    if (const Ref<CloudItemInfo> info = _config ? _config->GetCloudItem(type) : nullptr) infos.push_back(info);
  if (infos.empty()) return;
  size_t kept = cells.size();
  for (size_t i = cells.size(); i-- > 0;) {
    const Vector2Int anchor = cells[i];
    const auto index = generation.FreeCandidate(anchor);
    if (!index) continue;
    bool placed = false;
    const size_t offset = static_cast<size_t>(_positionsSorter.RandomNumber(0, static_cast<int>(infos.size())));
    for (size_t k = 0; k < infos.size(); ++k) {
      const Ref<CloudItemInfo>& info = infos[(k + offset) % infos.size()];
      Vector2Int dimensions = info->Dimensions();
      if (dimensions.X <= 1 || dimensions.Y <= 1) {
        dimensions = {1, 1};
      } else if (!BlockFits(generation, anchor, *index, dimensions)) {
        continue;
      }
      generation.Plan(info, anchor, dimensions);
      placed = true;
      break;
    }
    if (!placed) cells[--kept] = anchor;
  }
  cells.erase(cells.begin(), cells.begin() + static_cast<ptrdiff_t>(kept));
}

void ExpeditionLocationCloudsModule::GenerateView(const std::vector<Ref<LocationCloud>>& clouds) {
  if (_clouds.empty()) SizeTables();
  EnterClouds(clouds);
}

void ExpeditionLocationCloudsModule::EnterClouds(const std::vector<Ref<LocationCloud>>& clouds) {
  for (const auto& cloud : clouds) {
    // A cloud that is live already covers its cells; one that is not lies on no tile's list yet.
    const bool isNew = _clouds.insert(cloud).second;
    const Vector2Int anchor = cloud->Position();
    const Vector2Int dimensions = cloud->Dimensions();
    const auto cover = [](uint8_t& covers) {
      if (covers < UINT8_MAX) ++covers;
    };
    // A row of the block that lies within the table is one run of its values.
    for (int dy = 0; isNew && dy < dimensions.Y && dimensions.X > 0; ++dy) {
      const Vector2Int first = anchor + Vector2Int{0, dy};
      uint8_t* const begin = _cloudsByDimension.Find(first);
      if (begin && _cloudsByDimension.Find(first + Vector2Int{dimensions.X - 1, 0})) {
        std::for_each(begin, begin + dimensions.X, cover);
      } else {
        for (int dx = 0; dx < dimensions.X; ++dx) cover(_cloudsByDimension[first + Vector2Int{dx, 0}]);
      }
    }
    for (const auto& tile : cloud->Tiles()) {
      CloudsOfTile& onTile = _cloudsByTile[tile->Position()];
      if (isNew || std::ranges::find(onTile, cloud.Get()) == onTile.end()) onTile.push_back(cloud.Get());
    }
    try {
      cloud->Initialize();
    } catch (const std::exception& exception) {
      Log::Error(std::string("Cloud instantiation failed!\n") + exception.what());
    }
  }
}

void ExpeditionLocationCloudsModule::ReleaseCloud(const Ref<LocationCloud>& cloud) {
  // One that is not live covers nothing here.
  if (_clouds.unordered_erase(cloud) == 0) return cloud->Release();
  const Vector2Int anchor = cloud->Position();
  const Vector2Int dimensions = cloud->Dimensions();
  for (int dx = 0; dx < dimensions.X; ++dx)
    for (int dy = 0; dy < dimensions.Y; ++dy)
      if (uint8_t* covers = _cloudsByDimension.Find(anchor + Vector2Int{dx, dy}); covers && *covers) --*covers;
  // Only its own tiles can hold it.
  for (const auto& tile : cloud->Tiles())
    if (CloudsOfTile* onTile = _cloudsByTile.Find(tile->Position()))
      onTile->erase(std::remove(onTile->begin(), onTile->end(), cloud.Get()), onTile->end());
  cloud->Release();
}

void ExpeditionLocationCloudsModule::ReleaseClouds() {
  // The youngest first: when the fog goes with nothing made after it, as on leaving the map, each view then leaves the
  // end of its parent's children as the frame destroys it, where the oldest first would shift all the others along
  // once for each cloud. A regeneration's new views still stand behind the old ones, and are shifted so.
  for (const auto& cloud : _clouds | std::views::reverse) cloud->Release();
  _clouds.clear();
  std::ranges::fill(_cloudsByDimension.Values(), 0);
  for (auto& onTile : _cloudsByTile.Values()) onTile.clear();
}

void ExpeditionLocationCloudsModule::ReleaseClouds(const std::vector<Ref<LocationCloud>>& clouds) {
  for (const auto& cloud : clouds) ReleaseCloud(cloud);
}

void ExpeditionLocationCloudsModule::AddCloudsOn(const Ref<ILocationTile>& tile, CloudSet& clouds) const {
  for (LocationCloud* const cloud : CloudsOnTile(*tile)) clouds.insert(Ref(cloud));
}

std::vector<Ref<ILocationTile>> ExpeditionLocationCloudsModule::UncoverTiles(const Ref<ILocationTile>& startTile) {
  TileSet updated, uncovered, partial;
  if (!startTile) return {};
  UncoverTile(startTile, updated, uncovered, partial);

  CloudSet cloudsToRelease;
  for (size_t i = 0; i < uncovered.size(); ++i) {
    const Ref<ILocationTile> tile = uncovered.values_container()[i];
    if (partial.contains(tile) && !tile->IsCompletelyVisible()) {
      tile->SetInCloudsPartial(true);
    } else {
      tile->Uncover();
      updated.insert(tile);
    }
    for (const auto& neighbour : RingNeighbours(*tile))
      if (neighbour) UncoverNeighborhoodsClouds(neighbour, cloudsToRelease, updated);
    for (LocationCloud* const cloud : CloudsOnTile(*tile)) {
      cloudsToRelease.insert(Ref(cloud));
      for (const auto& cloudTile : cloud->Tiles()) updated.insert(cloudTile);
    }
  }

  for (const auto& tile : partial)
    for (LocationCloud* const cloud : CloudsOnTile(*tile)) {
      cloudsToRelease.insert(Ref(cloud));
      for (const auto& cloudTile : cloud->Tiles()) updated.insert(cloudTile);
    }

  if (!cloudsToRelease.empty()) {
    for (const auto& cloud : cloudsToRelease)
      for (const auto& cloudTile : cloud->Tiles()) updated.insert(cloudTile);
    for (const auto& cloud : cloudsToRelease) ReleaseCloud(cloud);
  }

  std::vector<TileInfo> infos;
  infos.reserve(updated.size());
  for (const auto& tile : updated) infos.push_back(GetTileInfo(tile));
  GenerateView(GenerateLocationClouds(infos));
  return {updated.begin(), updated.end()};
}

void ExpeditionLocationCloudsModule::UncoverTile(const Ref<ILocationTile>& startTile, TileSet& updated,
                                                 TileSet& uncovered, TileSet& partial) {
  // The open area, depth first from the start, on a stack of its own: up, right, left, then down.
  TileSet opened;
  std::vector<Ref<ILocationTile>> stack{startTile};
  while (!stack.empty()) {
    const Ref<ILocationTile> tile = std::move(stack.back());
    stack.pop_back();
    if (!tile->IsOpened() || opened.contains(tile)) continue;
    opened.insert(tile);
    const auto neighbours = SpreadNeighbours(*tile);
    for (auto it = neighbours.rbegin(); it != neighbours.rend(); ++it)
      if (*it) stack.push_back(*it);
  }

  for (const auto& tile : opened) {
    updated.insert(tile);
    if (tile->InClouds()) uncovered.insert(tile);
    for (const auto& neighbour : SpreadNeighbours(*tile))
      if (neighbour) UncoverTileInPosition(tile, neighbour, updated, uncovered, partial);
  }
}

void ExpeditionLocationCloudsModule::UncoverTileInPosition(const Ref<ILocationTile>& parentTile,
                                                           const Ref<ILocationTile>& tileInPosition, TileSet& updated,
                                                           TileSet& uncovered, TileSet& partial) {
  // A spreading through AutoUncover tiles goes as deep as they reach: each frame is a tile and its next neighbour.
  struct Frame {
    Ref<ILocationTile> Tile;
    size_t Next = 0;
  };
  std::vector<Frame> frames;
  const auto positionStep = [&](const Ref<ILocationTile>& parent, const Ref<ILocationTile>& tile) {
    for (const auto& neighbour : SpreadNeighbours(*tile))
      if (neighbour) updated.insert(neighbour);
    if (tile->AutoUncoverIfAlone()) {
      uncovered.insert(tile);
      for (const auto& neighbour : SpreadNeighbours(*tile))
        if (neighbour && neighbour->AutoUncoverIfAlone()) uncovered.insert(neighbour);
    }
    if (!parent->AutoUncover() || tile->AutoUncover())
      if (UncoverTileAndNeighborhood(tile, updated, uncovered, partial)) frames.push_back({tile});
  };

  positionStep(parentTile, tileInPosition);
  while (!frames.empty()) {
    Frame& frame = frames.back();
    if (frame.Next == 4) {
      frames.pop_back();
      continue;
    }
    const Ref<ILocationTile> parent = frame.Tile;
    const Ref<ILocationTile> neighbour = SpreadNeighbours(*parent)[frame.Next++];
    if (neighbour) positionStep(parent, neighbour);
  }
}

bool ExpeditionLocationCloudsModule::UncoverTileAndNeighborhood(const Ref<ILocationTile>& tile, TileSet& updated,
                                                                TileSet& uncovered, TileSet& partial) {
  if (uncovered.contains(tile) || !tile->InClouds()) return false;
  updated.insert(tile);
  uncovered.insert(tile);
  if (tile->AutoUncover()) return true;

  // A ring tile takes in the tiles next to it that hold nothing but the overhang of its own items.
  const auto linkedTiles = tile->LinkedTiles();
  const auto& ownItems = tile->LocationItems();
  if (linkedTiles.empty() || ownItems.empty()) return false;
  if (std::ranges::any_of(linkedTiles, [](const auto& linked) { return linked->AutoUncover(); })) return false;
  for (const auto& linked : linkedTiles) {
    updated.insert(linked);
    const auto& linkedItems = linked->LocationItems();
    if (!linked->InClouds() || linkedItems.empty() || partial.contains(linked)) continue;
    const bool onlyOverhang = std::ranges::all_of(
        linkedItems, [&ownItems](const auto& item) { return std::ranges::find(ownItems, item) != ownItems.end(); });
    if (!onlyOverhang) continue;
    if (linked->HasBlockByLocationItems()) partial.insert(linked);
    uncovered.insert(linked);
  }
  return false;
}

void ExpeditionLocationCloudsModule::UncoverNeighborhoodsClouds(const Ref<ILocationTile>& tile,
                                                                CloudSet& cloudsToRelease, TileSet& updated) {
  updated.insert(tile);
  if (tile->HasUncoveredNeighborhoods()) AddCloudsOn(tile, cloudsToRelease);
  if (!tile->HasVisibleItems(false)) return;
  for (const auto& item : tile->LocationItems())
    for (const auto& footprintTile : item->Tiles())
      if (const Ref<ILocationTile> locked = footprintTile.Lock()) AddCloudsOn(locked, cloudsToRelease);
}

}  // namespace Tidewell
