#pragma once

#include <boost/container/small_vector.hpp>

#include <span>

#include "base/math/vector.h"
#include "base/object/object.h"

namespace Tidewell {

class CloudItemInfo;
class ILocationTile;
class ITiledLocationLogic;
class SceneObject;

// One cloud of the fog: a block of cells from its anchor, the cell with the smallest column and row.
class LocationCloud final : public virtual Object {
public:
  LocationCloud(Ref<CloudItemInfo> cloudItemInfo, Weak<ITiledLocationLogic> locationLogicProvider);

  Vector2Int Position() const { return _position; }
  void SetPosition(Vector2Int position);
  Vector2Int Dimensions() const;
  const Ref<CloudItemInfo>& CloudItem() const { return _cloudItemInfo; }
  // The tiles on which at least one of its cells lies, each once, in the order they were added: a few at most.
  std::span<const Ref<ILocationTile>> Tiles() const { return {_tiles.data(), _tiles.size()}; }
  const Ref<SceneObject>& View() const { return _view; }

  void AddTile(const Ref<ILocationTile>& tile);
  // Room for as many tiles as the block can meet, so that adding them allocates once.
  void ReserveTiles(size_t count) { _tiles.reserve(count); }
  // Makes its view; throws when it has no kind.
  void Initialize();
  void Release();
  void UpdatePosition();

private:
  Ref<CloudItemInfo> _cloudItemInfo;
  Ref<SceneObject> _view;
  Vector2Int _position;
  Weak<ITiledLocationLogic> _locationLogicProvider;
  // Held in the cloud itself up to the four tiles that a block no larger than a tile can meet, so that the thousands
  // of small clouds of a large map allocate nothing for them.
  boost::container::small_vector<Ref<ILocationTile>, 4> _tiles;
};

}  // namespace Tidewell
