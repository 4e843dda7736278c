#pragma once

#include <boost/container/small_vector.hpp>

#include <vector>

#include "base/containers/arrival_list.h"
#include "base/containers/ordered_set.h"
#include "base/math/vector.h"
#include "base/object/enum.h"
#include "game/core/configs/base_config.h"
#include "game/location/grid/cell_table.h"
#include "game/location/grid/random_positions_sorter.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

class SceneObject;

// The shapes of the underwater fog, by the cells that a cloud covers around its centre.
enum class UnderwaterCloudType { Small = 0, Middle = 1, Big = 2, Horizontal = 3, Vertical = 4 };
ENUM_NAMES(UnderwaterCloudType, Small, Middle, Big, Horizontal, Vertical);

// The cells of a shape for a centre, the centre first.
std::vector<Vector2Int> UnderwaterCloudCells(UnderwaterCloudType type, Vector2Int centre);

class UnderwaterCloudInfo final : public Object {
public:
  UnderwaterCloudInfo() = default;
  UnderwaterCloudInfo(UnderwaterCloudType type, Ref<SceneObject> viewPrefab)
      : _cloudType(type), _viewPrefab(std::move(viewPrefab)) {}

  UnderwaterCloudType CloudType() const { return _cloudType; }
  const Ref<SceneObject>& ViewPrefab() const { return _viewPrefab; }

private:
  UnderwaterCloudType _cloudType = UnderwaterCloudType::Small;
  Ref<SceneObject> _viewPrefab;

  STORED(UnderwaterCloudInfo, Object, _cloudType, _viewPrefab);
};

class IUnderwaterCloudsConfig : public virtual IConfig {
public:
  // The first entry of that shape, or null.
  virtual Ref<UnderwaterCloudInfo> GetCloud(UnderwaterCloudType type) const = 0;
};

class UnderwaterCloudsConfig final : public BaseConfig, public IUnderwaterCloudsConfig {
public:
  UnderwaterCloudsConfig() = default;
  explicit UnderwaterCloudsConfig(std::vector<Ref<UnderwaterCloudInfo>> clouds) : _clouds(std::move(clouds)) {}

  Ref<UnderwaterCloudInfo> GetCloud(UnderwaterCloudType type) const override;
  const std::vector<Ref<UnderwaterCloudInfo>>& Clouds() const { return _clouds; }

private:
  std::vector<Ref<UnderwaterCloudInfo>> _clouds;

  STORED(UnderwaterCloudsConfig, BaseConfig, _clouds);
};

// The fog of the underwater map. Fogged tiles are grouped into clouds of five shapes in a random order, one view per
// cloud; when the way opens from the start tile, what it reaches loses its fog, the clouds that touched it go, and
// what is still fogged around them is covered again.
class UnderwaterLocationCloudsModule final : public virtual ILocationCloudsModule {
public:
  // One cloud on screen: a view over the tiles it covers.
  class Cloud final : public Object {
  public:
    Cloud(Ref<UnderwaterCloudInfo> info, Weak<ITiledLocationLogic> logic)
        : _info(std::move(info)), _logic(std::move(logic)) {}

    void SetCenter(Vector2Int center) { _center = center; }
    Vector2Int Center() const { return _center; }
    void AddTile(const Ref<ILocationTile>& tile) { _tiles.insert(tile); }
    const RefSet<ILocationTile>& Tiles() const { return _tiles; }
    UnderwaterCloudType Type() const { return _type; }
    void SetType(UnderwaterCloudType type) { _type = type; }
    // Its place in the order the module made its clouds.
    uint64_t Arrival() const { return _arrival; }
    void SetArrival(uint64_t arrival) { _arrival = arrival; }
    const Ref<SceneObject>& View() const { return _view; }

    // Makes the view once; without a template there is none, and an error line says so.
    void Initialize();
    void Release();

  private:
    Ref<UnderwaterCloudInfo> _info;
    Weak<ITiledLocationLogic> _logic;
    UnderwaterCloudType _type = UnderwaterCloudType::Small;
    Vector2Int _center{};
    uint64_t _arrival = 0;
    RefSet<ILocationTile> _tiles;
    Ref<SceneObject> _view;
  };

  UnderwaterLocationCloudsModule(const Ref<ITiledLocationLogic>& locationProvider, Ref<IUnderwaterCloudsConfig> config);
  // With its shuffles drawn from the seed.
  UnderwaterLocationCloudsModule(const Ref<ITiledLocationLogic>& locationProvider, Ref<IUnderwaterCloudsConfig> config,
                                 uint64_t seed);
  ~UnderwaterLocationCloudsModule() override;

  Task<> Initialize() override { return {}; }
  void Release() override;

  void GenerateClouds() override;
  ILocationTile::Tiles UncoverTiles(const Ref<ILocationTile>& startTile) override;

  void ReleaseClouds();
  void ReleaseCloud(const Ref<Cloud>& cloud);

  // In creation order.
  std::vector<Ref<Cloud>> Clouds() const { return _clouds.Values(); }
  size_t CloudCount() const { return _clouds.Size(); }
  // Null where no cloud covers the cell.
  Ref<Cloud> CloudAt(Vector2Int position) const;

private:
  using TileSet = RefSet<ILocationTile>;

  void GenerateClouds(const std::vector<Ref<ILocationTile>>& tiles, bool searchFree);
  Ref<ILocationTile> TileAt(Vector2Int position) const;
  void UncoverTile(const Ref<ILocationTile>& tile, TileSet& updated, TileSet& uncovered) const;
  void UncoverTileInPosition(const Ref<ILocationTile>& parent, Vector2Int position, TileSet& updated,
                             TileSet& uncovered) const;
  void UncoverTileInClouds(const Ref<ILocationTile>& tile, TileSet& updated, TileSet& uncovered) const;

  Weak<ITiledLocationLogic> _locationProvider;
  Ref<ILocationTilesModule> _tilesModule;
  Ref<IUnderwaterCloudsConfig> _underwaterCloudsConfig;
  RandomPositionsSorter _positionsSorter;
  ArrivalList<Ref<Cloud>> _clouds;
  uint64_t _arrivals = 0;
  // By position over the map's tiles, which a tile's position names: the cloud entered last over it, and every cloud
  // on its tile in the order they came (one, unless clouds were entered over each other).
  using CloudsOfTile = boost::container::small_vector<Ref<Cloud>, 1>;
  CellTable<Ref<Cloud>> _cloudsByPosition;
  CellTable<CloudsOfTile> _cloudsByTile;
};

}  // namespace Tidewell
