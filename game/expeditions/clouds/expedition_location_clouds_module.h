#pragma once

#include <boost/container/small_vector.hpp>

#include <memory>
#include <span>
#include <vector>

#include "base/containers/ordered_set.h"
#include "base/math/vector.h"
#include "game/location/grid/cell_table.h"
#include "game/location/grid/random_positions_sorter.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

class CloudItemInfo;
class ICloudsConfig;
class ILocationTilesModule;
class ITiledLocationLogic;
class LocationCloud;
enum class CloudType;

// The fog of an expedition map. Large clouds lie over the open fog, small ones along its edge where ground or items
// show; when the way opens, the clouds over what opened and around it go, and the gap is filled again.
class ExpeditionLocationCloudsModule final : public virtual ILocationCloudsModule {
public:
  struct TileInfo {
    Ref<ILocationTile> Tile;
    bool IsVisible = false;
    bool HasVisibleLocationItems = false;
    bool UpTileVisibility = false;
    bool RightTileVisibility = false;
    bool DownTileVisibility = false;
    bool LeftTileVisibility = false;
  };

  ExpeditionLocationCloudsModule(Ref<ICloudsConfig> config, const Ref<ITiledLocationLogic>& locationProvider);
  ~ExpeditionLocationCloudsModule() override;

  Task<> Initialize() override { return {}; }
  void Release() override;

  void GenerateClouds() override;
  void GenerateClouds(const std::vector<TileInfo>& tileInfos);
  std::vector<Ref<ILocationTile>> UncoverTiles(const Ref<ILocationTile>& startTile) override;

  TileInfo GetTileInfo(const Ref<ILocationTile>& tile) const;
  std::vector<Ref<LocationCloud>> GenerateLocationClouds(const std::vector<TileInfo>& tileInfos);
  void GenerateView(const std::vector<Ref<LocationCloud>>& clouds);
  void ReleaseClouds();
  void ReleaseClouds(const std::vector<Ref<LocationCloud>>& clouds);
  void ReleaseCloud(const Ref<LocationCloud>& cloud);

  // The live clouds, and which covers a cell (null where none does).
  const RefSet<LocationCloud>& Clouds() const { return _clouds; }
  Ref<LocationCloud> CloudAt(Vector2Int cell) const;
  // The live clouds that lie on a tile.
  std::vector<Ref<LocationCloud>> CloudsOn(const Ref<ILocationTile>& tile) const;

private:
  using TileSet = RefSet<ILocationTile>;
  using CloudSet = RefSet<LocationCloud>;
  // Held in the table itself up to the few clouds that lie on a tile of open fog, so that entering a cloud on its
  // tiles reads the table in place instead of a list of its own for each of the thousands of tiles of a large map.
  using CloudsOfTile = boost::container::small_vector<LocationCloud*, 4>;
  struct Generation;

  void UncoverTile(const Ref<ILocationTile>& tile, TileSet& updated, TileSet& uncovered, TileSet& partial);
  void UncoverTileInPosition(const Ref<ILocationTile>& parentTile, const Ref<ILocationTile>& tileInPosition,
                             TileSet& updated, TileSet& uncovered, TileSet& partial);
  // Answers whether the spreading goes on into the tile's neighbours, as it does through AutoUncover tiles.
  bool UncoverTileAndNeighborhood(const Ref<ILocationTile>& tile, TileSet& updated, TileSet& uncovered,
                                  TileSet& partial);
  void UncoverNeighborhoodsClouds(const Ref<ILocationTile>& tile, CloudSet& cloudsToRelease, TileSet& updated);
  void AddCloudsOn(const Ref<ILocationTile>& tile, CloudSet& clouds) const;
  std::span<LocationCloud* const> CloudsOnTile(const ILocationTile& tile) const;
  void SizeTables();
  // GenerateView once the tables are sized.
  void EnterClouds(const std::vector<Ref<LocationCloud>>& clouds);

  // A generation gathers the candidate cells tile by tile, and then lays its clouds.
  std::unique_ptr<Generation> BeginGeneration();
  void Collect(Generation& generation, const TileInfo& info);
  std::vector<Ref<LocationCloud>> FinishGeneration(std::unique_ptr<Generation> generation);

  // The generators plan their clouds in the generation; MakeClouds makes them.
  void GenerateSingleType(Generation& generation, std::vector<Vector2Int>& cells, CloudType type);
  void GenerateMultiType(Generation& generation, std::vector<Vector2Int>& cells, std::vector<CloudType> types);
  std::vector<Ref<LocationCloud>> MakeClouds(Generation& generation);
  // `first` is the anchor's place among the generation's flags.
  bool BlockFits(const Generation& generation, Vector2Int anchor, size_t first, Vector2Int dimensions) const;
  Ref<LocationCloud> MakeCloud(Generation& generation, const Ref<CloudItemInfo>& info, Vector2Int anchor,
                               Vector2Int dimensions);

  Weak<ITiledLocationLogic> _locationProvider;
  Ref<ILocationTilesModule> _tilesModule;
  Ref<ICloudsConfig> _config;
  CloudSet _clouds;
  // The clouds on each tile, by its place in the tile grid, in the order they came. `_clouds` owns them: a cloud that
  // leaves it is taken off its tiles' lists at once.
  CellTable<CloudsOfTile> _cloudsByTile;
  // How many live clouds cover each cell: one at most, unless overlapping clouds were handed in. Which cloud it is
  // comes from its tile's list (CloudAt), so that the fog of a large map costs a byte a cell here.
  CellTable<uint8_t> _cloudsByDimension;
  RandomPositionsSorter _positionsSorter;
  std::unique_ptr<Generation> _generation;
};

}  // namespace Tidewell
