#pragma once

#include <string>
#include <vector>

#include "base/events/subscription.h"
#include "engine/world/grid.h"
#include "engine/world/tilemap.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location_items/views/clickable_view.h"

namespace Tidewell {

// Marks the views of what stands on a location without being an item of it: regions, animals.
class ILocationObjectView : public virtual Object {};

// Such a view. It hears the taps on its own object as an item's view does, while it is seen in full.
class LocationObjectView : public ClickableView, public ILocationObjectView {
  STORED(LocationObjectView, ClickableView);
};

// A region's overlay as the logic sees it: its uid, and the cells that its tile map paints, laid out by its grid.
class IEcoRegionObject : public virtual IView {
public:
  virtual const std::string& Uid() const = 0;
  virtual Ref<Tilemap> GetTilemap() const = 0;
  virtual Ref<Grid> GetGrid() const = 0;
};

// The overlay of a locked region in the eco park's scene.
class EcoRegionView final : public LocationObjectView, public IEcoRegionObject {
public:
  const std::string& Uid() const override { return _uid; }
  Ref<Tilemap> GetTilemap() const override { return _tilemap; }
  Ref<Grid> GetGrid() const override { return _grid; }

private:
  std::string _uid;
  Ref<Tilemap> _tilemap;
  Ref<Grid> _grid;

  STORED(EcoRegionView, LocationObjectView, _uid, _tilemap, _grid);
};

// The eco park's scene and the overlays still standing on it.
class IEcoParkLocation : public virtual Object {
public:
  virtual std::vector<Ref<IEcoRegionObject>> Regions() const = 0;
  // Destroys the first overlay of that uid; none does nothing.
  virtual void RemoveRegion(const std::string& uid) = 0;
};

class EcoParkLocation final : public ILocation, public IEcoParkLocation {
public:
  std::vector<Ref<IEcoRegionObject>> Regions() const override;
  void RemoveRegion(const std::string& uid) override;

protected:
  void OnInitialize() override;

private:
  std::vector<Ref<EcoRegionView>> _ecoRegions;  // In scene order.
  std::vector<Ref<EcoRegionView>> _regionObjects;

  STORED(EcoParkLocation, ILocation, _ecoRegions);
};

class EcoParkLocationGrid final : public ILocationGrid {
  STORED(EcoParkLocationGrid, ILocationGrid);
};

}  // namespace Tidewell
