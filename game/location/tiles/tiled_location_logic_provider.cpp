/*
 * Brings a tiled location up, keeps each item's transparency in step with the clouds, and takes
 * everything down again. OnRun resolves the services and grids, then the modules, then the
 * starting state, and each stage relies on the one before. From then on control arrives as
 * messages and module events, and changes to the fog end in UpdateTiles, which recomputes alphas
 * before it publishes. The modules for clouds, explosions and camera stay null unless a derived
 * class creates them, so code that uses them tests for null first. The route is separate state:
 * UpdateRoute does nothing until InitializeRoute has built the chain.
 */
#include "game/location/tiles/tiled_location_logic_provider.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/grid/location.h"
#include "game/location/grid/location_grid.h"
#include "game/location/input/interaction/i_interaction_provider.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/objects/location_character_messages.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/placement/place_location_item_controller.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/selection/location_items_highlight_module.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/location_model.h"
#include "game/profile/models/update_model_command.h"
#include "game/services/cheats/i_cheat_service.h"

namespace Tidewell {
namespace {

constexpr char TileChangeEvent[] = "StatusTileChangeEvent.CHANGE";

bool Contains(const ILocationTile::Tiles& tiles, const Ref<ILocationTile>& tile) {
  return std::ranges::find(tiles, tile) != tiles.end();
}

}  // namespace

// Gives null before OnRun has found the grid and after OnRelease, so callers must allow for that.
Ref<SceneObject> TiledLocationLogicProvider::EnvironmentContainer() const {
  return _locationGrid ? _locationGrid->Owner() : nullptr;
}

// Needs the grid, so call it only between OnRun's grid lookup and OnRelease. The two conversions
// below have the same precondition.
Vector3 TiledLocationLogicProvider::GetWorldPosition(Vector2Int axialPosition) const {
  return _locationGrid->GetWorldPosition(axialPosition);
}

Vector2Int TiledLocationLogicProvider::GetLocationPosition(Vector3 worldPosition) const {
  return _locationGrid->GetAxialPosition(worldPosition);
}

// Asks the tiles grid rather than the default one, so the result counts tiles and not cells.
Vector2Int TiledLocationLogicProvider::GetLocationTilePosition(Vector3 worldPosition) const {
  return _tilesGrid->GetAxialPosition(worldPosition);
}

// Turns a tile position into the cell of its first corner: with tiles of 4 columns and 3 rows,
// tile (2, 1) gives cell (8, 3). Without a tiles module the result is (0, 0), which is also the
// proper answer for tile (0, 0), so a caller can't tell the two apart.
Vector2Int GetAxialPosition(const ITiledLocationLogic& logic, Vector2Int tilePosition) {
  const auto tiles = logic.LocationTilesModule();
  if (!tiles) return {0, 0};
  return {tiles->TileColumns() * tilePosition.X, tiles->TileRows() * tilePosition.Y};
}

Task<> TiledLocationLogicProvider::OnRun() {
  co_await BaseLocationLogicProvider::OnRun();
  _locationService = Session::Service::Get<ILocationService>();
  // The interaction and items providers are fetched with TryGet because a location may run without
  // them; later code tests the items provider before using it.
  _interactionProvider = Session::Provider::TryGet<IInteractionProvider>();
  _locationItemsProvider = Session::Provider::TryGet<ILocationItemsProvider>();
  _location = _locationService->Location();
  // Throwing here ends the start before any module exists, and keeps the grid lookups below from
  // going through a null location.
  if (!_location) throw std::runtime_error("A tiled location's logic started without a location");
  _locationGrid = _location->GetLocationGrid(LocationGridType::Default);
  _tilesGrid = _location->GetLocationGrid(LocationGridType::Tiles);
  co_await InitializeModules();
  co_await InitializeLocation();
}

// The tiles module comes first because the character module takes it as a constructor argument.
// The three last hooks do nothing by default, and a derived class fills in its module fields
// there.
Task<> TiledLocationLogicProvider::InitializeModules() {
  _locationTilesModule = New<Tidewell::LocationTilesModule>(_locationService, _locationItemsProvider);
  _moduleSubscriptions.push_back(_locationTilesModule->OnUpdateLocationItemEvent().Subscribe(
      this, [this](const Ref<ILocationItem>& item) { OnUpdateLocationItem(item); }));
  _moduleSubscriptions.push_back(_locationTilesModule->OnPreRemoveLocationItemsEvent().Subscribe(
      this, [this](const std::vector<Ref<ILocationItem>>& items) { OnPreRemoveLocationItems(items); }));
  _moduleSubscriptions.push_back(_locationTilesModule->OnPostRemoveLocationItemsEvent().Subscribe(
      this, [this](const std::vector<Ref<ILocationItem>>& items) { OnPostRemoveLocationItems(items); }));
  // The handlers above are attached before this call, so an event raised during Initialize is not
  // lost.
  co_await _locationTilesModule->Initialize();
  co_await OnInitializeCharacterModule();
  co_await OnInitializeHighlightModule();
  co_await OnInitializeExplosionsModule();
  co_await OnInitializeCloudsModule();
  co_await OnInitializeCameraAdjustModule();
}

// An override that wants another character module should still hand it to InstallCharacterModule,
// which wires the events and starts it.
Task<> TiledLocationLogicProvider::OnInitializeCharacterModule() {
  co_await InstallCharacterModule(New<LocationCharacterModule>(_locationTilesModule, _locationService,
                                                               Ref<ITiledLocationLogic>(this), _locationItemsProvider));
}

Task<> TiledLocationLogicProvider::InstallCharacterModule(Ref<ILocationCharacterModule> module) {
  // Stored before the subscriptions and Initialize, because OnCharacterPositionUpdated reads this
  // field and would drop a position reported while it was still null.
  _locationCharacterModule = module;
  _moduleSubscriptions.push_back(module->OnStartTaskEvent().Subscribe(
      this, [this](const Ref<ILocationItem>& item) { OnStartCharacterTask(item); }));
  _moduleSubscriptions.push_back(
      module->OnTilePositionUpdatedEvent().Subscribe(this, [this] { OnCharacterPositionUpdated(); }));
  co_await module->Initialize();
}

Task<> TiledLocationLogicProvider::OnInitializeHighlightModule() {
  _locationItemsHighlightModule = New<Tidewell::LocationItemsHighlightModule>(_interactionProvider);
  co_await _locationItemsHighlightModule->Initialize();
}

// The order matters: GetLocationItemVisibility needs the items on their tiles and the clouds
// generated, or it would fall back to fully visible. Without an items provider the list is empty
// and the other steps still run.
Task<> TiledLocationLogicProvider::InitializeLocation() {
  std::vector<Ref<ILocationItem>> items;
  if (_locationItemsProvider) items = _locationItemsProvider->GetLocationItems();
  for (const auto& item : items) _locationTilesModule->AddLocationItem(item);
  co_await OnGenerateClouds();
  SetVisibility(items);
  Message::LocationItem::UpdateVisibility::Publish(items);
  // Comes after the first alphas because it goes through UpdateTiles, which sets them again for
  // the items on the tiles it uncovers.
  co_await OnUncoverTiles();
  PostInitialize();
  Message::Other::Event::Publish(TileChangeEvent);
}

// A plain function rather than a coroutine: the clouds are generated during the call, even if
// nobody awaits the Task.
Task<> TiledLocationLogicProvider::OnGenerateClouds() {
  if (_locationCloudsModule) _locationCloudsModule->GenerateClouds();
  return {};
}

// Works from the character's start tile and needs the tiles, character and clouds modules. If one
// is missing, or no tile lies at the start, nothing is uncovered and no message goes out.
Task<> TiledLocationLogicProvider::OnUncoverTiles() {
  if (!_locationCloudsModule || !_locationTilesModule || !_locationCharacterModule) return {};
  if (const auto start = _locationTilesModule->GetTileByPosition(_locationCharacterModule->StartTilePosition()))
    UpdateTiles(_locationCloudsModule->UncoverTiles(start));
  return {};
}

// Sets alphas without publishing, then opens the location to input. Subscribe is private, so an
// override must call this version or clicks, placement and cloud messages never arrive.
void TiledLocationLogicProvider::PostInitialize() {
  for (const auto& tile : _locationTilesModule->LocationTiles())
    if (!tile->LocationItems().empty()) UpdateTile(tile);
  Subscribe();
}

// Runs on the Loaded message, not at the end of PostInitialize. The camera command is not waited
// for.
void TiledLocationLogicProvider::OnPostInitialize() {
  if (!_locationCharacterModule) return;
  FocusCameraCommand{.Target = _locationCharacterModule->StartCharacterPosition(), .ClearQuery = false}
      .Execute()
      .Forget();
}

// The flag makes a second call harmless; without it every handler would be attached twice and one
// click would be handled twice. OnSubscribe comes last, so a derived class adds its own
// subscriptions under the same guard.
void TiledLocationLogicProvider::Subscribe() {
  if (_subscribed) return;
  _subscribed = true;
  _compositeDisposable.push_back(Message::Input::Click::Subscribe(
      this, [this](const Message::Input::Click& click) { OnClick(click.ClickTarget); }, 0));
  _compositeDisposable.push_back(Message::Input::DoubleClick::Subscribe(
      this, [this](const Message::Input::DoubleClick& click) { OnDoubleClick(click.ClickTarget); }, 0));
  // Prepare, Begin and Update all lead to UpdateHighlight, which is empty here. Without an
  // override, End is the one placing message with an effect.
  _compositeDisposable.push_back(Message::LocationItem::Placing::Prepare::Subscribe(
      this,
      [this](const Message::LocationItem::Placing::Prepare& placing) { UpdateHighlight(placing.PlaceLocationItem); },
      0));
  _compositeDisposable.push_back(Message::LocationItem::Placing::Begin::Subscribe(
      this,
      [this](const Message::LocationItem::Placing::Begin& placing) { UpdateHighlight(placing.PlaceLocationItem); }, 0));
  _compositeDisposable.push_back(Message::LocationItem::Placing::Update::Subscribe(
      this,
      [this](const Message::LocationItem::Placing::Update& placing) { UpdateHighlight(placing.PlaceLocationItem); },
      0));
  _compositeDisposable.push_back(Message::LocationItem::Placing::End::Subscribe(
      this,
      [this](const Message::LocationItem::Placing::End& placing) {
        if (_locationItemsHighlightModule) _locationItemsHighlightModule->Hide(placing.PlaceLocationItem.Get());
      },
      0));
  // The tiles module subscribed to this earlier, so the item's tiles are up to date here.
  _compositeDisposable.push_back(Message::LocationItem::Moved::Subscribe(
      this,
      [this](const Message::LocationItem::Moved& moved) {
        // The lookup by id leaves out an item that the provider no longer holds, so a late move
        // message doesn't refresh it.
        if (moved.LocationItem && _locationItemsProvider &&
            _locationItemsProvider->TryGetLocationItem(moved.LocationItem->ItemId()))
          UpdateVisibility({moved.LocationItem});
      },
      0));
  _compositeDisposable.push_back(Message::Clouds::Cover::Subscribe(this, [this] { OnCloudsCover(); }, 0));
  _compositeDisposable.push_back(Message::Clouds::Uncover::Subscribe(this, [this] { OnCloudsUncover(); }, 0));
  _compositeDisposable.push_back(Message::Location::Loaded::Subscribe(this, [this] { OnPostInitialize(); }, 0));
  OnSubscribe();
}

// Also drops the module events, which Subscribe does not restore: they are attached in
// InitializeModules and InstallCharacterModule. Treat this as teardown, not as a pause.
void TiledLocationLogicProvider::Unsubscribe() {
  _moduleSubscriptions.clear();
  _compositeDisposable.clear();
  _subscribed = false;
}

// Clicks on targets other than the world are ignored; a world click becomes a cell of the default
// grid.
void TiledLocationLogicProvider::OnClick(const Ref<IClickTarget>& target) {
  const auto world = As<WorldClickTarget>(target);
  if (!world || !_locationGrid) return;
  TryStartMove(_locationGrid->GetAxialPosition(world->WorldPosition));
}

void TiledLocationLogicProvider::TryStartMove(Vector2Int axialPosition) {
  if (_locationTilesModule && _locationCharacterModule &&
      _locationTilesModule->PositionIsClickable(axialPosition, true))
    _locationCharacterModule->StartTask(axialPosition, true);
}

// A cheat that sets off an explosion on the clicked cell. The explosions module is tested first,
// since it stays null unless a derived class makes one.
void TiledLocationLogicProvider::OnDoubleClick(const Ref<IClickTarget>& target) {
  if (!_locationItemsExplosionModule || !CheatUtility::IsCheatEnabled()) return;
  const auto world = As<WorldClickTarget>(target);
  if (!world || !_locationGrid) return;
  const CheatValue cheat = CheatUtility::GetCheat(CheatParameters::ClickBomb);
  if (!cheat.Enabled) return;
  const Vector2Int cell = _locationGrid->GetAxialPosition(world->WorldPosition);
  if (!_locationTilesModule->PositionIsClickable(cell, true)) return;
  // A signed value is clamped at zero before the cast, because -1 would otherwise become
  // 4294967295. A value of neither type leaves the damage at 0, and the explosion is still
  // triggered.
  uint32_t damage = 0;
  if (const auto value = cheat.TryGet<int>())
    damage = static_cast<uint32_t>(std::max(0, *value));
  else if (const auto unsignedValue = cheat.TryGet<uint32_t>())
    damage = *unsignedValue;
  _locationItemsExplosionModule->Explode(cell, damage, nullptr);
}

// An item's alpha depends on whether the character module holds a task for it, so it is worked out
// again when a task starts.
void TiledLocationLogicProvider::OnStartCharacterTask(const Ref<ILocationItem>& item) { UpdateVisibility({item}); }

// Which item changed doesn't matter: uncovering begins again from the start tile, since one change
// can open the way to tiles elsewhere. Removal below does the same.
void TiledLocationLogicProvider::OnUpdateLocationItem(const Ref<ILocationItem>&) { OnUncoverTiles().Forget(); }

void TiledLocationLogicProvider::OnPostRemoveLocationItems(const std::vector<Ref<ILocationItem>>&) {
  OnUncoverTiles().Forget();
}

// Announces the new tile and cell first, then writes the cell to the location model. The lambda
// captures the cell by value, so it does not depend on this call's locals if the command runs
// later.
void TiledLocationLogicProvider::OnCharacterPositionUpdated() {
  if (!_locationCharacterModule) return;
  const Vector2Int cell = _locationCharacterModule->Position();
  Message::LocationCharacter::TilePositionChanged::Publish(_locationCharacterModule->TilePosition(), cell);
  if (const Ref<ILocationModel>& model = GetLocationModel())
    UpdateLocationModelCommand(model,
                               [cell](const Ref<ILocationModel>& location) { location->SetCharacterPosition(cell); })
        .Execute()
        .Forget();
}

// Subscriptions go first, so a module being released can't call back into a half-released object.
// OnPreRelease runs while the modules and grids are still there for a derived class to use. The
// base class is released last.
void TiledLocationLogicProvider::OnRelease() {
  if (_locationCharacterModule) _moduleSubscriptions.clear();
  Unsubscribe();
  OnPreRelease();
  ClearRoute();
  // Takes the field by reference so that it can null it; a module that was never made, or is
  // already released, is skipped.
  const auto release = [](auto& module) {
    if (!module) return;
    module->Release();
    module = nullptr;
  };
  release(_locationTilesModule);
  release(_locationCharacterModule);
  release(_locationItemsExplosionModule);
  release(_locationItemsHighlightModule);
  release(_locationCloudsModule);
  release(_cameraAdjustModule);
  _location = nullptr;
  _locationGrid = nullptr;
  _tilesGrid = nullptr;
  _locationService = nullptr;
  _interactionProvider = nullptr;
  _locationItemsProvider = nullptr;
  BaseLocationLogicProvider::OnRelease();
}

// Visibility.

float TiledLocationLogicProvider::GetLocationItemVisibility(const Ref<ILocationItem>& item) const {
  // An item counts as visible when the clouds can't decide: no clouds or tiles module, a null
  // item, or an item that lies on no tiles.
  ILocationTile::Tiles tiles;
  if (!_locationTilesModule || !_locationCloudsModule || !item || !_locationTilesModule->TryGetTiles(item, tiles))
    return _locationItemVisible;
  // Even in the open, an item with a character task is drawn semitransparent, 0.3 by default
  // instead of 1.
  const auto shown = [&] {
    return _locationCharacterModule && _locationCharacterModule->ContainsTask(item) ? _locationItemSemitransparent
                                                                                    : _locationItemVisible;
  };
  // Partly visible gives the semitransparent alpha, unless the item's DisableSemitransparent flag
  // turns that into fully invisible.
  const auto hidden = [&](bool partly) {
    if (!partly || HasAnyFlag(item->LogicFlags(), LocationItemLogicFlags::DisableSemitransparent))
      return _locationItemInvisible;
    return _locationItemSemitransparent;
  };
  // One tile out of the clouds is enough to show the whole item. If all are fogged, every tile
  // must be fully visible to show it, while a single partly visible tile is enough for
  // semitransparent. Three fogged tiles with two fully and one partly visible give 0.3 by default;
  // if none were partly visible and one not fully, the result would be 0.
  if (tiles.size() > 1) {
    bool partly = false;
    bool fully = true;
    for (const auto& tile : tiles) {
      if (!tile->InClouds()) return shown();
      const auto visibility = _locationTilesModule->GetTileVisibility(tile, tiles);
      if (visibility.Partly) partly = true;
      fully = fully && visibility.Fully;
    }
    return fully ? shown() : hidden(partly);
  }
  if (tiles.size() == 1 && tiles.front()->InClouds()) {
    const auto visibility = _locationTilesModule->GetTileVisibility(tiles.front(), tiles);
    return visibility.Fully ? shown() : hidden(visibility.Partly);
  }
  // Reached by an item on one clear tile, and by one whose tile list is empty.
  return shown();
}

// Null entries are skipped here, but they stay in the list that UpdateVisibility publishes.
void TiledLocationLogicProvider::SetVisibility(const std::vector<Ref<ILocationItem>>& items) const {
  for (const auto& item : items)
    if (item) item->SetVisibleAlpha(GetLocationItemVisibility(item));
}

// Alphas are set before the message goes out, so that subscribers read the new values.
void TiledLocationLogicProvider::UpdateVisibility(const std::vector<Ref<ILocationItem>>& items) {
  SetVisibility(items);
  Message::LocationItem::UpdateVisibility::Publish(items);
}

void TiledLocationLogicProvider::UpdateTile(const Ref<ILocationTile>& tile) const {
  if (tile && !tile->LocationItems().empty()) SetVisibility(tile->LocationItems());
}

// An item that spans several of the tiles is collected once, so it is recomputed and announced
// once. The order is alphas, visibility message, clouds message, then the hook. An empty tile list
// still sends the messages.
void TiledLocationLogicProvider::UpdateTiles(const ILocationTile::Tiles& tiles) {
  std::vector<Ref<ILocationItem>> items;
  for (const auto& tile : tiles)
    for (const auto& item : tile->LocationItems())
      if (std::ranges::find(items, item) == items.end()) items.push_back(item);
  UpdateVisibility(items);
  SendUpdateTilesMessage();
  OnUpdateTiles(tiles);
}

void TiledLocationLogicProvider::SendUpdateTilesMessage() const {
  if (_locationCloudsModule) Message::Clouds::Update::Publish();
}

void TiledLocationLogicProvider::OnCloudsCover() { UncoverClouds(true); }

void TiledLocationLogicProvider::OnCloudsUncover() { UncoverClouds(false); }

// With cover the clouds return, by removing CloudsDisabled from the tiles; without it they are
// switched off, by adding that flag to every tile.
void TiledLocationLogicProvider::UncoverClouds(bool cover) {
  if (!_locationCloudsModule || !_locationTilesModule) return;
  // A copy, so erasing from it below leaves the module's own list whole.
  ILocationTile::Tiles tiles = _locationTilesModule->LocationTiles();
  // Runs backwards so that erasing skips nothing: removing index 2 of 4 moves the old index 3 into
  // its place, and that one has been handled already. The test comes before the decrement, so the
  // unsigned index never wraps inside the loop.
  for (size_t index = tiles.size(); index-- > 0;) {
    const Ref<ILocationTile> tile = tiles[index];
    if (!cover) {
      tile->AddFlag(LocationTileFlags::CloudsDisabled);
    } else if (tile->InCloudsPartial()) {
      // A partly clouded tile keeps its flags as they are and gets no update below.
      tiles.erase(tiles.begin() + static_cast<ptrdiff_t>(index));
    } else {
      tile->RemoveFlag(LocationTileFlags::CloudsDisabled);
    }
  }
  // Must follow the flag changes, so that the clouds are generated from the new flags; the alphas
  // in UpdateTiles then follow the new clouds.
  _locationCloudsModule->GenerateClouds();
  UpdateTiles(tiles);
  Message::Other::Event::Publish(TileChangeEvent);
}

// Neighbourhood.

bool TiledLocationLogicProvider::CanUseLocationItem(const Ref<ILocationItem>& item) const {
  // The threshold is a fixed 1, not the stored visible alpha. Semitransparent items fail it, and
  // storing a visible alpha below 1 would make the items that SetVisibility handles unusable. The
  // item must not be null.
  return item->VisibleAlpha() >= 1 && !(_locationCharacterModule && _locationCharacterModule->ContainsTask(item));
}

// Returns the tile itself or nothing; adjoining tiles are not looked at. CollectTilesNearBy
// therefore yields the item's own tiles, without duplicates.
ILocationTile::Tiles TiledLocationLogicProvider::GetNeighborhoodTiles(const Ref<ILocationTile>& tile,
                                                                      bool isClickable) const {
  if (tile && (!isClickable || tile->IsClickable())) return {tile};
  return {};
}

ILocationTile::Tiles TiledLocationLogicProvider::CollectTilesNearBy(const Ref<ILocationItem>& item,
                                                                    bool isClickable) const {
  ILocationTile::Tiles own;
  if (!_locationTilesModule || !_locationTilesModule->TryGetTiles(item, own)) return {};
  ILocationTile::Tiles result;
  for (const auto& tile : own)
    for (const auto& near : GetNeighborhoodTiles(tile, isClickable))
      if (!Contains(result, near)) result.push_back(near);
  return result;
}

// Neighbours are items that share a clickable tile with the parent, are usable, and lie close
// enough to it. The result follows tile order, and an item met on several tiles is taken once.
std::vector<Ref<ILocationItem>> TiledLocationLogicProvider::GetNeighborhoodItems(const Ref<ILocationItem>& parent) {
  std::vector<Ref<ILocationItem>> taken;
  if (!parent || !parent->Model()) return taken;
  const ILocationTile::Tiles candidates = CollectTilesNearBy(parent, true);
  // The middle of the item's footprint in cells: corner (4, 6) with size (2, 3) gives (5, 7.5).
  // The 1 by 1 fallback matters for the parent, as other items without a positive size are skipped
  // before this is called.
  const auto centre = [](const ILocationItem& item) {
    Vector2Int size = item.Dimensions();
    if (size.X <= 0 || size.Y <= 0) size = {1, 1};
    const Vector2Int corner = item.Model()->AxialPosition();
    return Vector2{corner.X + size.X * 0.5f, corner.Y + size.Y * 0.5f};
  };
  const Vector2 parentCentre = centre(*parent);
  for (const auto& tile : candidates)
    for (const auto& item : tile->LocationItems()) {
      if (item == parent || SkipNeighborhoodItem(item) || std::ranges::find(taken, item) != taken.end()) continue;
      if (!CanUseLocationItem(item) || !item->Model()) continue;
      const Vector2Int size = item->Dimensions();
      if (size.X <= 0 || size.Y <= 0) continue;
      const Vector2 itemCentre = centre(*item);
      // Being near on one axis is enough. With the default range of 2.5, an offset of (1, 9) is
      // accepted and (3, 3) is not.
      if (std::abs(itemCentre.X - parentCentre.X) <= _locationItemNeighborhoodRange ||
          std::abs(itemCentre.Y - parentCentre.Y) <= _locationItemNeighborhoodRange)
        taken.push_back(item);
    }
  return taken;
}

void TiledLocationLogicProvider::InitializeRoute() {
  const Ref<ILocationTilesModule> tiles = LocationTilesModule();
  if (!tiles || !TilesGrid()) return;
  const std::vector<Vector2Int> starts = TilesGrid()->GetAxialPositions(LocationCellMask::StartPos);
  const Vector2Int startPosition = starts.empty() ? Vector2Int{0, 0} : starts.front();
  const Ref<ILocationTile> startTile = tiles->GetTileByPosition(startPosition);
  // Returns before any route field is touched, so a route built earlier stays in place.
  if (!startTile) return Log::Error("Start tile not found!");

  _routeTiles = {startTile};
  _routeInitialized = true;
  // A route cell without a tile is no candidate.
  std::unordered_map<Vector2Int, Ref<ILocationTile>, CellHash> candidates;
  for (const Vector2Int position : TilesGrid()->GetAxialPositions(LocationCellMask::Route))
    if (auto tile = tiles->GetTileByPosition(position)) candidates[position] = std::move(tile);

  // A greedy walk without backtracking. From (0, 0) with route cells (1, 0), (2, 0) and (1, 1) it
  // goes to (1, 0), then right to (2, 0), and ends there; (1, 1) is left out.
  Vector2Int at = startPosition;
  for (;;) {
    bool found = false;
    for (const Vector2Int step : {Vector2Int{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const auto next = candidates.find(at + step);
      if (next == candidates.end()) continue;
      // The reference is copied out before the erase, which invalidates the iterator. Erasing uses
      // up one candidate per step, so the loop must end.
      const Ref<ILocationTile> tile = next->second;
      candidates.erase(next);
      _routeTiles.push_back(tile);
      at = tile->Position();
      found = true;
      break;
    }
    if (!found) break;
  }
}

void TiledLocationLogicProvider::UpdateRoute() {
  if (!_routeInitialized) return;
  Ref<ILocationTile> frontier;
  // Looks for the first fogged tile whose predecessor is blocked by items; fogged tiles after an
  // unblocked one are passed over. If tile 3 is fogged and tile 2 blocked, tile 2 is the frontier.
  // Counting starts at 1 because each tile is compared with the one before it.
  for (size_t i = 1; i < _routeTiles.size(); ++i)
    if (_routeTiles[i]->InClouds() && _routeTiles[i - 1]->HasBlockByLocationItems()) {
      frontier = _routeTiles[i - 1];
      break;
    }
  if (!frontier) return;
  std::vector<Ref<ILocationItem>> candidates;
  for (const auto& item : frontier->LocationItems())
    if (CanUseLocationItem(item)) candidates.push_back(item);
  // While the marked item is still a candidate it keeps the mark, so the mark doesn't jump between
  // items of one tile. The empty check also upholds the promise that PickRouteLocationItem never
  // gets an empty list.
  if (candidates.empty() || std::ranges::find(candidates, _lastRouteLocationItem) != candidates.end()) return;
  SelectRouteLocationItem(PickRouteLocationItem(candidates));
}

// The old item's Unselect goes out before the new item's Select, so listeners never see two marked
// at once.
void TiledLocationLogicProvider::SelectRouteLocationItem(const Ref<ILocationItem>& item) {
  if (item == _lastRouteLocationItem) return;
  DeselectRouteLocationItem();
  _lastRouteLocationItem = item;
  Message::Expedition::LocationItem::Select::Publish(item->Model()->ItemId());
}

void TiledLocationLogicProvider::DeselectRouteLocationItem() {
  if (!_lastRouteLocationItem) return;
  // The id is read before the reference is dropped, and the field is cleared before publishing, so
  // a subscriber that calls back in finds no mark.
  const uint32_t itemId = _lastRouteLocationItem->Model()->ItemId();
  _lastRouteLocationItem = nullptr;
  Message::Expedition::LocationItem::Unselect::Publish(itemId);
}

// Acts before the removal because deselecting still reads the id from the item's model.
void TiledLocationLogicProvider::OnPreRemoveLocationItems(const std::vector<Ref<ILocationItem>>& items) {
  if (_lastRouteLocationItem && std::ranges::find(items, _lastRouteLocationItem) != items.end())
    DeselectRouteLocationItem();
}

// UpdateRoute does nothing after this until InitializeRoute runs again.
void TiledLocationLogicProvider::ClearRoute() {
  _routeTiles.clear();
  _routeInitialized = false;
  _lastRouteLocationItem = nullptr;
}

REGISTER_STORED(TiledLocationLogicProvider);

}  // namespace Tidewell
