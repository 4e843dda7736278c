/*
 * Builds the season's map when it is run and takes it down on release. OnRun finds the running
 * season's module, InitializeLocation resolves the season, its config and the map's container, and
 * CreateLocation makes the objects in an order where later ones read earlier ones: items stand at
 * checkpoints, and the character spawns at one. From then on messages drive it: a premium toggle
 * redraws the items, and a return to the rewards screen moves path, character and sound on to the
 * new score. One cancellation source ends the waits still pending on release.
 */
#include "game/battle_pass/map/battle_pass_location_logic_provider.h"

#include <algorithm>
#include <ranges>
#include <stdexcept>

#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/render/camera.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_character.h"
#include "game/battle_pass/map/battle_pass_item.h"
#include "game/battle_pass/map/battle_pass_location_config.h"
#include "game/battle_pass/map/i_battle_pass_location_module.h"
#include "game/battle_pass/season/battle_pass_config.h"
#include "game/battle_pass/season/battle_pass_reward.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/season/i_battle_pass.h"
#include "game/core/messages/camera_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/location/camera/camera_container.h"
#include "game/location/camera/camera_service.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/camera/i_camera_controller.h"
#include "game/location/lifecycle/i_location_service.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/framework/commands/mark_commands.h"
#include "game/ui/framework/screen/interface_edge.h"

namespace Tidewell {

REGISTER_STORED(BattlePassLocationLogicProvider);

namespace {

constexpr const char* TASKS_POPUP_MARK = "battlepass_tasks_popup";

}  // namespace

Task<> BattlePassLocationLogicProvider::OnRun() {
  co_await BaseLocationLogicProvider::OnRun();
  // Made before anything is built, because CreateLocation takes its token and OnScrollToCharacter
  // does nothing without it.
  _cancellationTokenSource.emplace();
  _allRewards.clear();
  _battlePassLocationModule = BattlePassLocation::ActiveModule();
  _cameraService = Session::Service::Get<ICameraService>();
  if (!_battlePassLocationModule) throw std::runtime_error("The battle pass map opened without a running season");
  co_await InitializeLocation();
}

Task<> BattlePassLocationLogicProvider::InitializeLocation() {
  _battlePass = _battlePassLocationModule->BattlePass();
  _battlePassConfig = _battlePassLocationModule->LocationEventConfig();
  if (!_battlePass || !_battlePassConfig) throw std::runtime_error("The battle pass map's season is not built");
  _battlePassLocation = As<IBattlePassLocation>(Session::Service::Get<ILocationService>()->Location());
  if (!_battlePassLocation) throw std::runtime_error("The loaded location is not a battle pass map");
  _container = _battlePassLocation->Container();
  if (!_container) throw std::runtime_error("The battle pass map has no container");
  InitializeAllRewards();
  co_await CreateLocation();
}

// Walks the config's rewards and swaps each for the first generated one of equal score and type. A
// reward without such a match stays as the config has it, so the list keeps the config's length
// and order, which checkpoints and items rely on.
void BattlePassLocationLogicProvider::InitializeAllRewards() {
  _allRewards.clear();
  const auto& generated = _battlePass->GenerateRewards();
  for (const auto& reward : _battlePassConfig->BattlePassConfig()->Rewards()) {
    Ref<BattlePassReward> shown = reward;
    if (generated && !generated->empty())
      for (const auto& candidate : *generated)
        if (candidate->Score() == reward->Score() && candidate->Type() == reward->Type()) {
          shown = candidate;
          break;
        }
    _allRewards.push_back(shown);
  }
}

Task<> BattlePassLocationLogicProvider::CreateLocation() {
  // Keeps this object alive while the coroutine waits for the items, even if its other owners let
  // go of it meanwhile.
  const Ref<BattlePassLocationLogicProvider> self(this);
  CreateMap();
  CreateCheckpoints();
  co_await CreateItems();
  CreateProgressPath();
  CreateCharacter();
  SetupCamera();
  FocusCameraOnCharacter();
  // Not awaited: the fit loops until the token is cancelled, so waiting for it would keep OnRun
  // from ending. It comes after SetupCamera because it replaces the zoom and height set there.
  SafeAwait(FitPathIntoFreeArea(), _cancellationTokenSource->Token()).Forget();
  SetupBackgroundMusic();
  // Last, since the handlers use the items, path and character made above.
  Subscribe();
}

void BattlePassLocationLogicProvider::CreateMap() {
  _map = New<BattlePassMap>(_battlePassLocation);
  _map->Initialize();
}

// Makes one checkpoint for each distinct score, but marker and index follow the reward's place in
// the list. With scores 10, 10, 20 and three markers, score 10 takes marker 0 and index 1, the
// second reward is skipped, and score 20 takes marker 2 and index 3, not 2.
void BattlePassLocationLogicProvider::CreateCheckpoints() {
  const auto& markers = _battlePassConfig->BattlePassConfig()->Markers();
  // Without this the marker lookup below would take a remainder by zero.
  if (!_allRewards.empty() && markers.empty()) throw std::runtime_error("The battle pass track has no markers");
  _checkpoints.clear();
  _checkpointOrder.clear();
  _checkpointOrder.reserve(markers.size());
  for (size_t i = 0; i < _allRewards.size(); ++i) {
    const int score = _allRewards[i]->Score();
    if (_checkpoints.contains(score)) continue;
    const auto checkpoint =
        New<BattlePassCheckpoint>(_container->CheckpointItem(), _map, score, _battlePass->ScoreSeen() >= score,
                                  markers[i % markers.size()], static_cast<int>(i) + 1);
    _checkpoints[score] = checkpoint;
    _checkpointOrder.push_back(score);
    checkpoint->Initialize();
  }
}

Task<> BattlePassLocationLogicProvider::CreateItems() {
  const Ref<BattlePassLocationLogicProvider> self(this);
  _items.clear();
  _itemOrder.clear();
  // Loops over a copy, because the body waits and a change to _allRewards in that time would
  // invalidate the iteration.
  for (const auto& reward : std::vector(_allRewards)) {
    const auto& checkpoint = _checkpoints.at(reward->Score());
    // Rewards of equal score share their checkpoint's column, so a score may hold several items as
    // long as their types differ.
    const float x = checkpoint->View()->Owner()->Position().X;
    const bool isEmpty = BattlePassUtility::IsRewardClaimed(reward, *_battlePass);
    const auto item = New<BattlePassItem>(_map, _battlePass, _container, x, reward, isEmpty);
    const std::pair key{reward->Score(), reward->Type()};
    // emplace leaves an existing entry alone and reports false, so a repeated pair of score and
    // type stops the load instead of silently losing an item.
    if (!_items.emplace(key, item).second)
      throw std::runtime_error("The battle pass track has two rewards of score " + std::to_string(key.first) +
                               " and type " + std::to_string(key.second));
    // Recorded before the wait, so that a release during Initialize reaches this item too.
    _itemOrder.push_back(key);
    co_await item->Initialize();
  }
}

void BattlePassLocationLogicProvider::CreateProgressPath() {
  // Distinct scores in the order of their first appearance: 10, 10, 20 gives 10, 20, the same
  // sequence the checkpoints have.
  std::vector<int> anchors;
  for (const auto& reward : _battlePassConfig->BattlePassConfig()->Rewards())
    if (std::ranges::find(anchors, reward->Score()) == anchors.end()) anchors.push_back(reward->Score());
  _path = New<BattlePassPath>(_map, _battlePass->ScoreSeen(), std::move(anchors));
  _path->Initialize();
}

void BattlePassLocationLogicProvider::CreateCharacter() {
  // Uses the score already seen, not the current one, so that points earned since are still left
  // for UpdateScoreVisual to walk. A track without checkpoints puts the character at the origin.
  const auto checkpoint = GetLastCheckpointByScore(_battlePass->ScoreSeen());
  const Vector3 spawn = checkpoint ? checkpoint->View()->Owner()->Position() : Vector3{};
  _character = New<BattlePassCharacter>(_map, _container, spawn, _battlePass->IsPremium());
  _character->Initialize();
}

void BattlePassLocationLogicProvider::SetupCamera() {
  const auto container = _cameraService->Container();
  const auto controller = container->GetCameraController();
  const auto& view = _map->View();
  controller->SetSettings(_container->CameraScrollSettings(), _container->CameraZoomSettings());
  controller->SetZoom(_container->CameraZoom());
  controller->SetBounds(view->WorldBounds());
  // Only X and Y come from the map; the camera keeps its own depth. FocusCameraOnCharacter
  // afterwards changes X alone.
  controller->SetPosition(
      {view->WorldOrigin().X, view->WorldOrigin().Y, container->WorldCamera()->Owner()->Position().Z});
}

void BattlePassLocationLogicProvider::FocusCameraOnCharacter() {
  const auto camera = _cameraService->Container()->WorldCamera()->Owner()->Position();
  Message::Camera::Position::UpdateImmediate::Publish(
      Vector3{_character->CharacterView()->Owner()->Position().X + _map->View()->FocusOffset().X, camera.Y, camera.Z},
      false, true);
}

// The path is seen whole in height between the screen's counters and its buttons, as large as that room allows: its
// zoom and height follow the free area once the screen's edges stand, and again whenever the window changes its size.
Task<> BattlePassLocationLogicProvider::FitPathIntoFreeArea() {
  const Ref<BattlePassLocationLogicProvider> self(this);
  if (!_cancellationTokenSource) co_return;
  const CancellationToken token = _cancellationTokenSource->Token();
  const auto controller = _cameraService->Container()->GetCameraController();
  const auto camera = controller->GetCamera();
  while (!token.IsCancelled()) {
    // Until the screen's edges take some height, the free area equals the whole screen. The wait
    // for them lasts at most two seconds of game time, after which the path is fitted to whatever
    // area there is.
    const TimeSpan deadline = Time::GameTime() + 2s;
    co_await WaitUntil(
        [camera, deadline] {
          const Rect screen = camera->PixelRect();
          return InterfaceEdge::FreeArea(screen).Height < screen.Height || Time::GameTime() >= deadline;
        },
        token);
    // Read again after the wait, during which the window may have changed its size.
    const Rect screen = camera->PixelRect();
    const float margin = InterfaceEdge::CLEARANCE_GAP * InterfaceEdge::LayoutScale();
    const Rect free = InterfaceEdge::FreeArea(screen);
    const float freeHeight = free.Height - 2 * margin;
    // The map is null after a release, and a zero height would break the divisions below. In such
    // a case this round leaves the camera as it is.
    if (_map && screen.Height > 0 && freeHeight > 0) {
      const Rect path = _map->View()->PathWorldRect();
      // The map's art ends at its bounds: the camera shows at most their height, and nothing beyond them.
      const Rect bounds = _map->View()->WorldBounds();
      // The size is half the height the camera shows. A path 10 units high on a 1000 pixel screen
      // with 800 free gives 10 * 1000 / 1600 = 6.25: the screen shows 12.5 units, and its free 80
      // percent are exactly the path's 10. Bounds 12 units high would cap the size at 6.
      const float size = std::min(path.Height * screen.Height / (2 * freeHeight), bounds.Height / 2);
      // With that size the free area's middle lies so many world units above the screen's.
      const float freeAbove = (free.Center().Y - screen.Center().Y) * 2 * size / screen.Height;
      // The camera moves opposite to the free area's offset. At size 6.25 on 1000 pixels, a free
      // middle 50 pixels above the screen's is 0.625 units, so the camera stands 0.625 below the
      // path's centre. Without the cap on size the two limits could cross, which std::clamp does
      // not allow.
      const float height = std::clamp(path.Center().Y - freeAbove, bounds.Y + size, bounds.Max().Y - size);
      const Vector3 position = camera->Owner()->Position();
      controller->SetPosition({position.X, height, position.Z});
      controller->SetZoom(size);
    }
    // Compares with the size used for this fit, so a change made since then is noticed as well.
    co_await WaitUntil([camera, fitted = screen.Size()] { return camera->PixelRect().Size() != fitted; }, token);
    // The screen lays its buttons out for the new size in the frame after.
    co_await NextFrame(token);
  }
}

// Finds the zone of the checkpoint reached and plays its clip. Both ends of a zone count and the
// lower zone wins: with 12 markers and 4 per zone there are three zones, index 4 falls in zone 0
// (0 to 4) and index 5 in zone 1 (4 to 8).
void BattlePassLocationLogicProvider::SetupBackgroundMusic() {
  const auto checkpoint = GetLastCheckpointByScore(_battlePass->ScoreSeen());
  if (!checkpoint) return;
  const int k = checkpoint->Index();
  const int perZone = _map->View()->CheckpointsPerZone();
  // Whole zones only: 13 markers at 4 per zone still make 3. With no zones, or an index beyond the
  // last, the sound playing now is left alone.
  const int zones =
      perZone == 0 ? 0 : static_cast<int>(_battlePassConfig->BattlePassConfig()->Markers().size()) / perZone;
  for (int zone = 0; zone < zones; ++zone) {
    if (k < zone * perZone || k > (zone + 1) * perZone) continue;
    const auto& clips = _container->BackgroundClips();
    if (static_cast<size_t>(zone) >= clips.size())
      throw std::runtime_error("The battle pass map has no ambient sound for zone " + std::to_string(zone));
    ClearAudioPlaylistCommand{AudioSourceType::Ambient}.Execute().Forget();
    PlayAudioCommand{{.Type = AudioSourceType::Ambient, .AudioClipReference = clips[static_cast<size_t>(zone)]}}
        .Execute()
        .Forget();
    return;
  }
}

// For checkpoints 10, 20, 30 a score of 25 gives 20 and a score of 5 gives 10. The result is null
// only when the track has no checkpoints.
Ref<BattlePassCheckpoint> BattlePassLocationLogicProvider::GetLastCheckpointByScore(int score) const {
  Ref<BattlePassCheckpoint> last;
  for (const int checkpointScore : _checkpointOrder)
    if (checkpointScore <= score) last = _checkpoints.at(checkpointScore);
  if (!last && !_checkpointOrder.empty()) last = _checkpoints.at(_checkpointOrder.front());
  return last;
}

std::vector<BattlePassPortal> BattlePassLocationLogicProvider::GetPortalsBetween(Vector3 startPosition,
                                                                                 Vector3 endPosition) const {
  std::vector<BattlePassPortal> portals;
  // The start is exclusive and the end inclusive. On a walk from X 10 to 30, a portal entered at
  // 10 is left out, while one entered at 12 that comes out at 30 is taken.
  for (const auto& portal : _map->View()->Portals())
    if (Alive(portal.In) && Alive(portal.Out) && portal.In->Position().X > startPosition.X &&
        portal.Out->Position().X <= endPosition.X)
      portals.push_back(portal);
  return portals;
}

void BattlePassLocationLogicProvider::UpdateScoreVisual(int score) {
  if (_battlePass->ScoreSeen() >= score) return;
  // Comes before SetupBackgroundMusic, which picks the zone from the seen score. The saving itself
  // is not waited for.
  _battlePass->SetScoreSeen(score).Forget();
  _path->UpdateScore(score);
  const Vector3 target = GetLastCheckpointByScore(score)->View()->Owner()->Position();
  // Collected before Move starts, while the character still stands where the walk begins.
  const auto portals = GetPortalsBetween(_character->CharacterView()->Owner()->Position(), target);
  _character->Move(target, portals).Forget();
  SetupBackgroundMusic();
}

void BattlePassLocationLogicProvider::Subscribe() {
  // A second call adds no second set of handlers. Unsubscribe empties the set, after which
  // subscribing works again.
  if (!_compositeDisposable.IsEmpty()) return;
  _compositeDisposable += Message::BattlePass::Premium::Toggle::Subscribe(
      this, [this](const Message::BattlePass::Premium::Toggle& message) { OnPremiumToggle(message.Enabled); }, 0);
  _compositeDisposable += Message::BattlePass::ChangeScreen::Subscribe(
      this, [this](const Message::BattlePass::ChangeScreen& message) { OnChangeScreen(message.ScreenType); }, 0);
  _compositeDisposable += Message::BattlePass::Visual::ScrollToCharacter::Subscribe(
      this, &BattlePassLocationLogicProvider::OnScrollToCharacter, 0);
}

Ref<IPivot> BattlePassLocationLogicProvider::RewardToClaimPivot() const {
  // The nearest to where the path has reached, where the map opens on the character.
  for (const auto& key : _itemOrder | std::views::reverse)
    if (const auto& item = _items.at(key); item->WaitsToBeClaimed()) return item->ClaimPivot();
  return nullptr;
}

void BattlePassLocationLogicProvider::OnPremiumToggle(bool enabled) {
  for (const auto& key : _itemOrder) _items.at(key)->UpdatePremiumView(enabled);
}

void BattlePassLocationLogicProvider::OnChangeScreen(BattlePassScreenType screenType) {
  if (!_character) return;
  switch (screenType) {
    case BattlePassScreenType::Tasks:
      _character->SoundsEnabled(false);
      return;
    case BattlePassScreenType::Rewards:
      _character->SoundsEnabled(true);
      // The score may have grown past the seen one while another screen was open; this is where
      // the map catches up.
      UpdateScoreVisual(_battlePass->Score());
      return;
  }
}

Task<> BattlePassLocationLogicProvider::OnScrollToCharacter() {
  const Ref<BattlePassLocationLogicProvider> self(this);
  if (!_cancellationTokenSource) co_return;
  const auto shown =
      co_await SafeAwait(CheckElementShowedCommand(TASKS_POPUP_MARK).Execute(), _cancellationTokenSource->Token());
  // An empty result must be ruled out before it is read. The character is checked only now because
  // a release during the wait clears it. While the popup is showing, the camera stays put.
  if (!shown || *shown || !_character || !Alive(_character->CharacterView())) co_return;
  FocusCameraCommand{.Target =
                         Message::Camera::Position::FocusToPosition{
                             {}, _character->CharacterView()->Owner()->Position(), false, true, false, false}}
      .Execute()
      .Forget();
}

// Cancels the waits first, then releases what stands on the map before the map itself. The null
// checks matter because OnRun can throw halfway, leaving some objects unmade.
void BattlePassLocationLogicProvider::OnRelease() {
  _battlePassLocationModule = nullptr;
  _battlePassLocation = nullptr;
  if (_cancellationTokenSource) {
    _cancellationTokenSource->Cancel();
    _cancellationTokenSource.reset();
  }
  // The order lists hold the same keys as the maps, so at() finds each entry; lists and maps have
  // to be cleared together to keep that true.
  for (const auto& key : _itemOrder) _items.at(key)->Release();
  _items.clear();
  _itemOrder.clear();
  for (const auto& score : _checkpointOrder) _checkpoints.at(score)->Release();
  _checkpoints.clear();
  _checkpointOrder.clear();
  if (_character) _character->Release();
  if (_path) _path->Release();
  if (_map) _map->Release();
  _cameraService = nullptr;
  _character = nullptr;
  _path = nullptr;
  _map = nullptr;
  Unsubscribe();
  BaseLocationLogicProvider::OnRelease();
}

}  // namespace Tidewell
