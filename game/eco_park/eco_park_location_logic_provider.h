/*
 * Ties a loaded eco park together for the code that treats it as a tiled location. It hands out
 * the modules and containers it holds, converts between world and grid positions, and gives fixed
 * answers where a fogged location would have to work them out. The locked regions are kept here as
 * well, and a region comes back through UnlockRegion after its price has been taken.
 */
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/events/subscription.h"
#include "game/eco_park/eco_park_location_logic.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/tiles/tiled_location_logic.h"

namespace Tidewell {

class EcoParkRegion;
class IClickTarget;
class IEcoParkLocation;
class IInteractionProvider;
class ILocationGrid;
class ILocationItemsProvider;
class ILocationService;
class IProfileService;
class LocationTilesModule;
namespace Message::Other {
struct UpdateConsumables;
}

// The loaded eco park: its highlight, tiles and keeper, a region for each overlay that is still locked, the walks on
// open ground, and the unlock of a paid region. It answers as a tiled location with no fog: everything is seen.
class EcoParkLocationLogicProvider final : public BaseLocationLogicProvider,
                                           public IEcoParkLocationLogic,
                                           public virtual ITiledLocationLogic {
public:
  // EcoParkRegion calls this with its own uid after the spend and forgets the task, so nothing on
  // that side waits for the result.
  Task<> UnlockRegion(std::string regionUid) override;

  Ref<ILocationCharacterModule> CharacterModule() const override { return _locationCharacterModule; }
  Ref<ILocationTilesModule> LocationTilesModule() const override;
  // Null is the normal answer here, so callers must test for it.
  Ref<ILocationItemsExplosionModule> LocationItemsExplosionModule() const override { return nullptr; }
  Ref<ILocationItemsHighlightModule> LocationItemsHighlightModule() const override {
    return _locationItemsHighlightModule;
  }
  Ref<SceneObject> EnvironmentContainer() const override;
  Ref<SceneObject> CharacterContainer() const override { return EnvironmentContainer(); }
  Ref<ILocation> Location() const override;
  Vector3 GetWorldPosition(Vector2Int axialPosition) const override;
  Vector2Int GetLocationPosition(Vector3 worldPosition) const override;
  Vector2Int GetLocationTilePosition(Vector3 worldPosition) const override;
  void UpdateVisibility(const std::vector<Ref<ILocationItem>>&) override {}
  float GetLocationItemVisibility(const Ref<ILocationItem>&) const override { return 1; }
  // No item has neighbours here, so code that walks them to reveal something finds nothing to do.
  std::vector<Ref<ILocationItem>> GetNeighborhoodItems(const Ref<ILocationItem>&) override { return {}; }
  // Returned unchanged, without a bounds check: (-3, 40) comes back as (-3, 40).
  Vector2Int ClampPointerPosition(Vector2Int axialPosition) const override { return axialPosition; }

  // The live, locked regions in the order built.
  const std::vector<Ref<EcoParkRegion>>& Regions() const { return _regions; }
  Ref<EcoParkRegion> GetRegion(const std::string& uid) const;

private:
  Task<> OnRun() override;
  void OnRelease() override;

  void Subscribe();
  void Unsubscribe() { _compositeDisposable.Clear(); }
  Task<> InitializeModules();
  void ReleaseModules();
  Task<> InitializeLocation();
  Task<> InitializeRegion(Ref<EcoParkRegion> region);
  void ReleaseRegion(const std::string& uid);
  void OnMessage(const Ref<IClickTarget>& target);
  void OnConsumablesChanged(const Message::Other::UpdateConsumables& message) const;

  Ref<ILocationService> _locationService;
  Ref<IInteractionProvider> _interactionProvider;
  Ref<ILocationItemsProvider> _locationItemsProvider;
  Ref<IProfileService> _profileService;
  Subscriptions _compositeDisposable;
  Ref<ILocationItemsHighlightModule> _locationItemsHighlightModule;
  Ref<ILocationCharacterModule> _locationCharacterModule;
  // Qualified because the method of the same name hides the class inside this scope.
  Ref<Tidewell::LocationTilesModule> _locationTilesModule;
  Ref<IEcoParkLocation> _location;
  Ref<ILocationGrid> _locationGrid;
  Ref<ILocationGrid> _tilesGrid;
  // Regions() hands this vector out by reference, so a loop over it must not add or remove regions
  // on the way.
  std::vector<Ref<EcoParkRegion>> _regions;
  // Holds references of its own: a region taken out of only one of the two containers stays alive.
  std::unordered_map<std::string, Ref<EcoParkRegion>> _regionsByUid;

  STORED(EcoParkLocationLogicProvider, BaseLocationLogicProvider);
};

}  // namespace Tidewell
