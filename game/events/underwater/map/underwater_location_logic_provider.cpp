/*
 * Runs the underwater map: it sets up the map's own modules, follows how deep the dive has come
 * and keeps the route's blocking item up to date. The depth is the largest row among the tiles
 * looked at, and changes to it go out as DivingDepthChanged. The camera clamp and the blackout
 * effect read the same depth back through RunningUnderwaterLogic, and both need the grid to be
 * known before they can turn it into a world position. The camera module listens to uncovered
 * tiles directly and moves only when a deeper row opens.
 */
#include "game/events/underwater/map/underwater_location_logic_provider.h"

#include <algorithm>
#include <stdexcept>

#include "base/math/random.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/events/compendium/compendium_module.h"
#include "game/events/underwater/character/submarine_character.h"
#include "game/events/underwater/character/underwater_character_module.h"
#include "game/events/underwater/clouds/underwater_clouds.h"
#include "game/events/underwater/configs/underwater_configs.h"
#include "game/events/underwater/explosions/underwater_items_explosion.h"
#include "game/events/underwater/map/underwater_location_logic.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location/camera/settings/scroll_settings.h"
#include "game/location/grid/cell_masks.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/location/lifecycle/location_logic_provider_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/narrative/quests/i_quests_service.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/load_commands.h"

namespace Tidewell {

REGISTER_STORED(UnderwaterLocationLogicProvider);
REGISTER_STORED(UnderwaterLocation);
REGISTER_STORED(UnderwaterLocationGrid);
REGISTER_STORED(UnderwaterBlackoutLocationEffect);

namespace {

// Null when the current location has no underwater logic, so callers must be ready for that.
Ref<IUnderwaterLocationLogic> RunningUnderwaterLogic() {
  return As<IUnderwaterLocationLogic>(LocationUtility::GetCurrentLocationLogic());
}

}  // namespace

Task<> UnderwaterLocationLogicProvider::OnRun() {
  // The config comes ahead of the base run because OnInitializeCloudsModule passes on
  // _underwaterCloudsConfig as it stands at that moment.
  if (_cloudsConfigReference.IsSet())
    _underwaterCloudsConfig =
        co_await LoadConfigCommand<IUnderwaterCloudsConfig>(_cloudsConfigReference, ReleaseTrigger()).Execute();
  co_await TiledLocationLogicProvider::OnRun();

  const auto config = As<IUnderwaterLocationConfig>(LocationService()->GetCurrentLocationConfig());
  if (!config) throw std::runtime_error("The underwater map's location config is no underwater location config");
  // An event without a quest book has no book to follow.
  if (const auto quests = Session::Service::TryGet<IQuestsService>(); quests && !config->QuestBookUid().empty()) {
    auto compendium = New<Tidewell::CompendiumModule>(quests, config->QuestBookUid(), config);
    // The member is set before the wait, so that an OnRelease coming in the meantime finds the
    // module and releases it.
    _compendiumModule = compendium;
    co_await compendium->Initialize();
  }

  // UpdateDivingDepth publishes only changes, so listeners are told the current depth once here.
  // The force flag makes the blackout jump to its place instead of sliding there.
  Message::Underwater::DivingDepthChanged::Publish(_divingDepth, true);
  UpdateRoute();
}

void UnderwaterLocationLogicProvider::OnRelease() {
  // Listeners hear of the release first, while the compendium and the base modules are still in
  // place. The clouds config is let go last, after the base class has released its own part.
  Message::LocationLogicProvider::ReleaseUnderwaterLocationLogicProvider::Publish();
  if (const auto compendium = As<ILogicModule>(_compendiumModule)) compendium->Release();
  _compendiumModule = nullptr;
  TiledLocationLogicProvider::OnRelease();
  _underwaterCloudsConfig = nullptr;
}

Task<> UnderwaterLocationLogicProvider::OnInitializeCloudsModule() {
  auto module = New<UnderwaterLocationCloudsModule>(Ref<ITiledLocationLogic>(this), _underwaterCloudsConfig);
  _locationCloudsModule = module;
  co_await module->Initialize();
}

Task<> UnderwaterLocationLogicProvider::OnInitializeCharacterModule() {
  co_await InstallCharacterModule(New<UnderwaterCharacterModule>(
      As<IUnderwaterLocationConfig>(LocationService()->GetLocationConfig()), LocationTilesModule(),
      Ref<ITiledLocationLogic>(this), LocationService(), LocationItemsProvider()));
}

Task<> UnderwaterLocationLogicProvider::OnInitializeExplosionsModule() {
  auto module =
      New<UnderwaterItemsExplosionModule>(GetContext(), Ref<IUnderwaterLocationLogic>(this), LocationItemsProvider());
  _locationItemsExplosionModule = module;
  co_await module->Initialize();
}

Task<> UnderwaterLocationLogicProvider::OnInitializeCameraAdjustModule() {
  auto module = New<UnderwaterCameraAdjustModule>();
  _cameraAdjustModule = module;
  co_await module->Initialize();
}

void UnderwaterLocationLogicProvider::OnCloudsCover() {
  // The depth starts again from 0 and the flag is cleared before OnUpdateTiles runs, so that it
  // measures only the tiles out of the clouds and not the whole map.
  _divingDepth = 0;
  _cloudsCoverState = false;
  TiledLocationLogicProvider::OnCloudsCover();
  OnUpdateTiles(TilesOutOfClouds());
}

void UnderwaterLocationLogicProvider::OnCloudsUncover() {
  _divingDepth = MAX_DIVING_DEPTH;
  // With the flag set, OnUpdateTiles measures all tiles of the map and ignores the list it is
  // given. MAX_DIVING_DEPTH therefore stands only until that measurement, or for as long as there
  // are no tiles to measure.
  _cloudsCoverState = true;
  TiledLocationLogicProvider::OnCloudsUncover();
  OnUpdateTiles(TilesOutOfClouds());
}

ILocationTile::Tiles UnderwaterLocationLogicProvider::TilesOutOfClouds() const {
  ILocationTile::Tiles tiles;
  if (const auto module = LocationTilesModule())
    for (const auto& tile : module->LocationTiles())
      if (!tile->InClouds()) tiles.push_back(tile);
  return tiles;
}

void UnderwaterLocationLogicProvider::OnUpdateTiles(const ILocationTile::Tiles& tiles) {
  if (_cloudsCoverState && LocationTilesModule()) return UpdateDivingDepth(LocationTilesModule()->LocationTiles());
  UpdateDivingDepth(tiles);
}

// An empty list leaves the depth as it was. For rows 3, 7 and 5 the depth becomes 7; if it was 7
// already, nothing is published, which spares the blackout a needless move.
void UnderwaterLocationLogicProvider::UpdateDivingDepth(const ILocationTile::Tiles& tiles) {
  if (tiles.empty()) return;
  int depth = tiles.front()->Row();
  for (const auto& tile : tiles) depth = std::max(depth, tile->Row());
  if (depth == _divingDepth) return;
  _divingDepth = depth;
  Message::Underwater::DivingDepthChanged::Publish(depth, false);
}

// The route is walked once the map is in, and its blocking item is marked at once, so the map opens with its mark.
void UnderwaterLocationLogicProvider::OnPostInitialize() {
  InitializeRoute();
  TiledLocationLogicProvider::OnPostInitialize();
  UpdateRoute();
}

// The caller must pass at least one candidate, since the list is indexed without a check.
Ref<ILocationItem> UnderwaterLocationLogicProvider::PickRouteLocationItem(
    const std::vector<Ref<ILocationItem>>& candidates) const {
  return candidates[static_cast<size_t>(Engine::Current().GetRandom().Range(0, static_cast<int>(candidates.size())))];
}

void UnderwaterLocationLogicProvider::OnUpdateLocationItem(const Ref<ILocationItem>& item) {
  TiledLocationLogicProvider::OnUpdateLocationItem(item);
  UpdateRoute();
}

void UnderwaterLocationLogicProvider::OnPostRemoveLocationItems(const std::vector<Ref<ILocationItem>>& items) {
  TiledLocationLogicProvider::OnPostRemoveLocationItems(items);
  UpdateRoute();
}

void UnderwaterLocationLogicProvider::OnStartCharacterTask(const Ref<ILocationItem>& item) {
  // The mark comes off before the base class starts the task, and only when the task is for the
  // very item that blocks the route.
  if (item == LastRouteLocationItem()) DeselectRouteLocationItem();
  TiledLocationLogicProvider::OnStartCharacterTask(item);
}

void UnderwaterLocationLogicProvider::TryStartMove(Vector2Int axialPosition) {
  const auto tiles = LocationTilesModule();
  const auto character = CharacterModule();
  if (tiles && character && tiles->PositionIsClickable(axialPosition, false))
    character->StartTask(axialPosition, false);
}

// Only the row is capped, and only from below on the map: at depth 7 the pointer reaches row 7
// plus DIVING_DEPTH_VISUAL_DELTA, while smaller rows and any column pass unchanged.
Vector2Int UnderwaterLocationLogicProvider::ClampPointerPosition(Vector2Int axialPosition) const {
  return {axialPosition.X, std::min(axialPosition.Y, _divingDepth + DIVING_DEPTH_VISUAL_DELTA)};
}

std::vector<AssetUid> UnderwaterLocationLogicProvider::GetAssets() const {
  std::vector<AssetUid> assets;
  if (_cloudsConfigReference.IsSet()) assets.emplace_back(_cloudsConfigReference);
  return assets;
}

Vector3 UnderwaterExtensions::GetDivingDepthPosition(const IUnderwaterLocationLogic& logic, int depthDelta) {
  // The two interfaces are not derived from each other, so the cast goes across through the object
  // that implements both. A logic that is not tiled yields the zero vector.
  const auto* tiled = dynamic_cast<const ITiledLocationLogic*>(&logic);
  if (!tiled) return {};
  Vector3 position = tiled->GetWorldPosition({0, logic.DivingDepth() + depthDelta});
  // Only the height of the row matters to the callers, so the horizontal place of column 0 is
  // dropped. At depth 7 with a delta of 2, the result is the height of row 9 at X 0.
  position.X = 0;
  return position;
}

ICameraLogic::Positions UnderwaterLocation::ClampPosition(const ScrollSettings& scrollSettings, Vector3 currentPosition,
                                                          Vector3 targetPosition) {
  Positions positions{scrollSettings.ClampPosition(currentPosition, true),
                      scrollSettings.ClampPosition(targetPosition, false)};
  const auto logic = RunningUnderwaterLogic();
  if (!logic || !logic->CanGetWorldPosition()) return positions;
  // Deeper rows have a smaller Y. Adding half the camera's height to the row's Y keeps the lower
  // edge of the view from passing that row: with the row at -30 and a half height of 8 the limit
  // is -22, so a target of -25 is raised to -22 and one of -10 stays.
  const float limit =
      UnderwaterExtensions::GetDivingDepthPosition(*logic, UnderwaterLocationLogicProvider::DIVING_DEPTH_VISUAL_DELTA)
          .Y +
      scrollSettings.CameraHalfHeight();
  positions.Target.Y = std::max(positions.Target.Y, limit);
  positions.Current.Y = std::max(positions.Current.Y, limit);
  return positions;
}

Task<> UnderwaterCameraAdjustModule::Initialize() {
  _disposable = Message::Clouds::UncoverTiles::Subscribe(
      this, [this](const Message::Clouds::UncoverTiles& message) { OnCloudsUncovered(message.Tiles); }, 0);
  return {};
}

// The camera follows the murk down only as far as the submarine stays in sight, clear of the buttons and counters.
std::optional<Rect> UnderwaterCameraAdjustModule::SubmarineRect() {
  const auto logic = As<ITiledLocationLogic>(RunningUnderwaterLogic());
  const auto module = logic ? As<UnderwaterCharacterModule>(logic->CharacterModule()) : nullptr;
  // Without a character module of the underwater kind, or without a submarine in it, there is no
  // rect to keep in sight.
  return module && module->Submarine() ? module->Submarine()->WorldRect() : std::nullopt;
}

void UnderwaterCameraAdjustModule::OnCloudsUncovered(const ILocationTile::Tiles& tiles) {
  if (tiles.empty()) return;
  int row = tiles.front()->Row();
  for (const auto& tile : tiles) row = std::max(row, tile->Row());
  // The camera is sent only downwards. With 5 as the lowest row so far, rows 4 and 6 move it to 6,
  // and opening row 6 or a higher-lying one later does nothing.
  if (row <= _lowestOpenedTileRow) return;
  AdjustCameraToTileCommand{.X = 0, .Y = row, .AdjustCoefficient = AdjustCoefficient, .KeepInSight = SubmarineRect()}
      .Execute()
      .Forget();
  // Recorded without waiting for the camera, so tiles uncovered during the move are already
  // compared with the new row.
  _lowestOpenedTileRow = row;
}

void UnderwaterBlackoutLocationEffect::Initialize() {
  if (_body) _body->SetActive(true);
  Subscribe();
}

void UnderwaterBlackoutLocationEffect::Release() {
  // The running move is killed as well as the subscriptions dropped, or it would go on moving the
  // body after the release.
  Stop();
  Unsubscribe();
}

void UnderwaterBlackoutLocationEffect::Subscribe() {
  // A second Initialize without a Release in between must not subscribe twice, or each message
  // would be handled twice.
  if (!_compositeDisposable.empty()) return;
  _compositeDisposable.push_back(Message::Location::Transition::Subscribe(
      this,
      [this](const Message::Location::Transition& message) {
        // On entering the location the body is put in place at once, so the player does not see it
        // slide there.
        if (message.TransitionType == LocationStateTransition::Enter) UpdateEffect(true);
      },
      0));
  _compositeDisposable.push_back(Message::Underwater::DivingDepthChanged::Subscribe(
      this, [this](const Message::Underwater::DivingDepthChanged& message) { UpdateEffect(message.Force); }, 0));
}

void UnderwaterBlackoutLocationEffect::Stop() {
  if (_tweener) _tweener->Kill();
  _tweener = nullptr;
}

void UnderwaterBlackoutLocationEffect::UpdateEffect(bool force) {
  // The old move ends before anything else, so two moves never pull at the body together. This
  // also holds when the checks below return early, and the body then stays where it is.
  Stop();
  const auto logic = RunningUnderwaterLogic();
  if (!logic || !_body || !logic->CanGetWorldPosition()) return;
  const Vector3 target = UnderwaterExtensions::GetDivingDepthPosition(*logic, 0);
  if (force) return _body->SetPosition(target);
  // The tween is kept so that the next update or Release can kill it halfway.
  _tweener = Tweens::Move(_body, target, MOVE_DURATION);
}

}  // namespace Tidewell
