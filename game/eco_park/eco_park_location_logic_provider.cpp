/*
 * Runs the logic of the eco park from start to release. OnRun collects the services and grids,
 * builds the modules, turns the scene's locked overlays into regions and only then subscribes to
 * messages. After that a click highlights a region's items or sends the character off, and a
 * consumable that rises from nothing may announce a rescue. UnlockRegion records the uid in the
 * profile, then drops the region and tells listeners. _regions and _regionsByUid are filled and
 * emptied together.
 */
#include "game/eco_park/eco_park_location_logic_provider.h"

#include <algorithm>
#include <unordered_set>

#include "engine/scene/scene_object.h"
#include "engine/world/grid.h"
#include "engine/world/tilemap.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/eco_park/animals/animal_configs.h"
#include "game/eco_park/eco_park_location.h"
#include "game/eco_park/eco_park_location_logic.h"
#include "game/eco_park/eco_park_messages.h"
#include "game/eco_park/eco_park_model.h"
#include "game/eco_park/eco_park_region.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/objects/location_objects_module.h"
#include "game/location/tiles/location_character_module.h"
#include "game/location/tiles/location_tiles_module.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/selection/location_items_highlight_module.h"
#include "game/profile/models/update_model_command.h"
#include "game/profile/player/strings_collection_model.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/content/commands/config_commands.h"

namespace Tidewell {

REGISTER_STORED(EcoParkLocationLogicProvider);

Ref<ILocationTilesModule> EcoParkLocationLogicProvider::LocationTilesModule() const { return _locationTilesModule; }

// Null until OnRun has found the grid, and again after OnRelease.
Ref<SceneObject> EcoParkLocationLogicProvider::EnvironmentContainer() const {
  return _locationGrid ? _locationGrid->Owner() : nullptr;
}

Ref<ILocation> EcoParkLocationLogicProvider::Location() const { return As<ILocation>(_location); }

// Like the two conversions below, usable only between OnRun and OnRelease, since the grid is read
// without a check.
Vector3 EcoParkLocationLogicProvider::GetWorldPosition(Vector2Int axialPosition) const {
  return _locationGrid->GetWorldPosition(axialPosition);
}

Vector2Int EcoParkLocationLogicProvider::GetLocationPosition(Vector3 worldPosition) const {
  return _locationGrid->GetAxialPosition(worldPosition);
}

// Works on the tiles grid, while GetLocationPosition works on the default one, so cells from the
// two must not be mixed.
Vector2Int EcoParkLocationLogicProvider::GetLocationTilePosition(Vector3 worldPosition) const {
  return _tilesGrid->GetAxialPosition(worldPosition);
}

Task<> EcoParkLocationLogicProvider::OnRun() {
  co_await BaseLocationLogicProvider::OnRun();
  _locationService = Session::Service::Get<ILocationService>();
  _interactionProvider = Session::Provider::TryGet<IInteractionProvider>();
  _locationItemsProvider = Session::Provider::TryGet<ILocationItemsProvider>();
  const Ref<ILocation> location = _locationService->Location();
  _location = Cast<IEcoParkLocation>(location);
  _locationGrid = location->GetLocationGrid(LocationGridType::Default);
  _tilesGrid = location->GetLocationGrid(LocationGridType::Tiles);
  _profileService = Session::Service::Get<IProfileService>();
  // The order matters: InitializeLocation hands items to the tiles module made here, and messages
  // are heard only once modules and regions stand.
  co_await InitializeModules();
  co_await InitializeLocation();
  Subscribe();
}

Task<> EcoParkLocationLogicProvider::InitializeModules() {
  _locationItemsHighlightModule = New<Tidewell::LocationItemsHighlightModule>(_interactionProvider);
  co_await _locationItemsHighlightModule->Initialize();
  // Comes before the character module, which is given this one.
  _locationTilesModule = New<Tidewell::LocationTilesModule>(_locationService, _locationItemsProvider);
  co_await _locationTilesModule->Initialize();
  const auto character = New<LocationCharacterModule>(_locationTilesModule, _locationService,
                                                      Ref<ITiledLocationLogic>(this), _locationItemsProvider);
  _locationCharacterModule = character;
  co_await character->Initialize();
}

Task<> EcoParkLocationLogicProvider::InitializeLocation() {
  const auto items = _locationItemsProvider ? _locationItemsProvider->GetLocationItems() : LocationItems{};
  for (const auto& item : items) _locationTilesModule->AddLocationItem(item);

  // Emptied first, so that a second pass does not list regions twice.
  _regions.clear();
  _regionsByUid.clear();
  const auto model = ProfileServiceUtility::GetModel<IEcoParkModel>();
  // Without a model no region counts as unlocked.
  const std::vector<std::string> unlocked = model ? model->UnlockedRegions()->Strings() : std::vector<std::string>{};

  // Regions() returns a new list, so RemoveRegion below can shorten the location's own list while
  // this loop runs.
  for (const Ref<IEcoRegionObject>& regionObject : _location->Regions()) {
    const std::string uid = regionObject->Uid();
    const auto config = co_await LoadFeatureConfigCommand<EcoRegionConfig>(uid).Execute();
    // A bad region is logged and skipped, and the others still load.
    if (!config) {
      Log::Error("Bad 'EcoRegionConfig' for '" + uid + "'");
      continue;
    }
    // Already unlocked in the profile: the overlay goes, and no region is made or announced.
    if (std::ranges::find(unlocked, uid) != unlocked.end()) {
      _location->RemoveRegion(uid);
      continue;
    }
    const auto tilemap = regionObject->GetTilemap();
    const auto grid = regionObject->GetGrid();
    if (!tilemap || !grid) {
      Log::Error("Bad 'IEcoRegionObject.Tilemap' in '" + uid + "'");
      continue;
    }

    std::vector<Ref<ILocationItem>> children;
    // An item may cover several painted cells and is then found once for each. With item 7 on
    // three cells, the first insert succeeds and lists it, and the other two fail.
    std::unordered_set<uint32_t> seen;
    for (const Vector2Int cell : _locationGrid->GetAxialPositions(*tilemap, *grid))
      for (const auto& item : _locationItemsProvider->GetLocationItemsByPosition(cell))
        if (seen.insert(item->ItemId()).second) children.push_back(item);

    const auto region = New<EcoParkRegion>(_locationItemsProvider->NextLocationItemId(),
                                           Ref<IEcoParkLocationLogic>(this), _profileService, regionObject, config);
    co_await InitializeRegion(region);
    // The items are handed over only after the region is initialized, listed and registered.
    co_await region->AddLocationItems(std::move(children));
  }
}

Task<> EcoParkLocationLogicProvider::InitializeRegion(Ref<EcoParkRegion> region) {
  co_await region->Initialize();
  // Listed only after its initialization has finished, so that a lookup does not meet a half-made
  // region.
  _regions.push_back(region);
  _regionsByUid[region->Uid()] = region;
  if (const auto& objects = _locationItemsProvider->GetLocationObjectsModule()) objects->Register(region);
}

void EcoParkLocationLogicProvider::Subscribe() {
  // A repeated call while the subscriptions stand does nothing; otherwise one click would be
  // handled twice.
  if (!_compositeDisposable.IsEmpty()) return;
  _compositeDisposable += Message::Input::Click::Subscribe(
      this, [this](const Message::Input::Click& click) { OnMessage(click.ClickTarget); }, 0);
  _compositeDisposable +=
      Message::Other::UpdateConsumables::Subscribe(this, &EcoParkLocationLogicProvider::OnConsumablesChanged, 0);
}

void EcoParkLocationLogicProvider::OnMessage(const Ref<IClickTarget>& target) {
  // Whatever was clicked, the highlight shown for the last region goes first.
  if (_locationItemsHighlightModule) _locationItemsHighlightModule->Hide(this);
  if (const auto object = As<GameObjectClickTarget>(target)) {
    // A region is recognised by its view's scene object, which must be the very object that was
    // clicked.
    const auto found = std::ranges::find_if(_regions, [&](const Ref<EcoParkRegion>& region) {
      return region->Object() && region->Object()->GameObject() == object->GameObject;
    });
    if (found != _regions.end() && _locationItemsHighlightModule)
      _locationItemsHighlightModule->Show(this, (*found)->Childs());
    // A click on an object ends here even if no region owns it, so the character does not set off
    // towards it.
    return;
  }
  if (const auto world = As<WorldClickTarget>(target); world && _locationGrid && _locationCharacterModule)
    _locationCharacterModule->StartTask(_locationGrid->GetAxialPosition(world->WorldPosition), false);
}

// An animal comes home when its count rises from nothing; its house hears of it and brings it in.
void EcoParkLocationLogicProvider::OnConsumablesChanged(const Message::Other::UpdateConsumables& message) const {
  // A count going from 0 to 2 publishes one rescue; 1 to 2 and 2 to 0 publish none. Consumables
  // that are not animals are passed over.
  for (const auto& change : message.Consumables)
    if (const auto animal = As<IAnimalConfig>(change.Config);
        animal && change.PreviousCount <= 0 && change.CurrentCount > 0)
      Message::EcoPark::Rescue::Publish(animal);
}

Task<> EcoParkLocationLogicProvider::UnlockRegion(std::string regionUid) {
  // Awaited before anything is dropped, so the region stands until the profile update has
  // finished.
  co_await UpdateModelCommand<IEcoParkModel>([regionUid](const Ref<IEcoParkModel>& model) {
    model->UnlockedRegions()->Add(regionUid);
  }).Execute();
  ReleaseRegion(regionUid);
  // Comes last, so that a listener finds the region already gone from the lists.
  Message::EcoPark::RegionRemove::Publish(regionUid);
}

Ref<EcoParkRegion> EcoParkLocationLogicProvider::GetRegion(const std::string& uid) const {
  const auto found = _regionsByUid.find(uid);
  return found == _regionsByUid.end() ? nullptr : found->second;
}

void EcoParkLocationLogicProvider::ReleaseRegion(const std::string& uid) {
  // This reference keeps the region alive while both containers let go of it. For an unknown uid
  // nothing happens, so a repeated release has no effect.
  const auto region = GetRegion(uid);
  if (!region) return;
  if (_locationItemsProvider)
    if (const auto& objects = _locationItemsProvider->GetLocationObjectsModule()) objects->Unregister(region);
  region->Release();
  std::erase(_regions, region);
  // uid is read once more after this erase, so it must not refer to the map's own key.
  // UnlockRegion passes its own copy.
  _regionsByUid.erase(uid);
  if (_location) _location->RemoveRegion(uid);
}

void EcoParkLocationLogicProvider::ReleaseModules() {
  // Each member is emptied before its module is released, so code reached during the release sees
  // null and not a module on its way out.
  if (_locationTilesModule) std::exchange(_locationTilesModule, nullptr)->Release();
  if (_locationCharacterModule) std::exchange(_locationCharacterModule, nullptr)->Release();
  if (_locationItemsHighlightModule) std::exchange(_locationItemsHighlightModule, nullptr)->Release();
}

void EcoParkLocationLogicProvider::OnRelease() {
  // Done first, so that no message arrives while the modules and regions are being taken down.
  Unsubscribe();
  ReleaseModules();
  _location = nullptr;
  _locationGrid = nullptr;
  _tilesGrid = nullptr;
  // Only the regions are released here; unlike ReleaseRegion, this leaves their overlays in the
  // scene.
  for (const auto& region : _regions) region->Release();
  _regions.clear();
  _regionsByUid.clear();
  _locationItemsProvider = nullptr;
  _interactionProvider = nullptr;
  _locationService = nullptr;
  _profileService = nullptr;
}

}  // namespace Tidewell
