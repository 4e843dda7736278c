/*
 * Puts the season's map into the scene and keeps its path and checkpoints in step with the score.
 * BattlePassMap clones the layout first; the path and the checkpoints reach their parents and
 * settings through its View, so it must be initialized before them. A new score goes into the
 * progress bar, whose anchor events go out as CheckpointComplete messages. An open checkpoint
 * listens for that message and holds no link to the path.
 */
#include "game/battle_pass/map/battle_pass_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/render/renderer.h"
#include "engine/world/sprite_renderer.h"
#include "engine/world/world_text.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/battle_pass/map/battle_pass_portal_view.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/widgets/progress/anchor_multi_progress_bar.h"

namespace Tidewell {

REGISTER_STORED(BattlePassContainer);
REGISTER_STORED(BattlePassScene::BattlePassLocation);
REGISTER_STORED(BattlePassMapView);
REGISTER_STORED(BattlePassPathView);
REGISTER_STORED(BattlePassCheckpointView);

Ref<BattlePassContainer> BattlePassScene::BattlePassLocation::Container() const { return _container; }

// Fills the reference only when it is unset, so a stored container wins over the one on the owner.
void BattlePassScene::BattlePassLocation::OnValidate() {
  if (!_container) _container = Owner()->GetComponent<BattlePassContainer>();
}

Rect BattlePassMapView::WorldBounds() const {
  return Rect::Around(Owner()->Position().XY() + _bounds.Center(), _bounds.Size());
}

Rect BattlePassMapView::PathWorldRect() const {
  // Starts empty rather than as a zero Rect, which would pull the origin into the union: renderers
  // spanning x 10 to 12 and 15 to 18 give 10 to 18, not 0 to 18.
  std::optional<Rect> path;
  for (const auto& part : {_checkpointsTransform, _rewardsTransform, _finalRewardTransform}) {
    if (!part) continue;
    for (const auto& renderer : part->GetComponentsInChildren<Renderer>())
      path = path ? path->Union(renderer->Bounds()) : renderer->Bounds();
  }
  return path.value_or(WorldBounds());
}

void BattlePassMap::Initialize() {
  const auto location = As<ILocation>(_location);
  const auto container = _location->Container();
  const auto map = container->Map()->Instantiate(location->Owner(), KeepWorldPose::Yes);
  map->SetName("BattlePassMapView");
  _view = map->GetComponent<BattlePassMapView>();
  // Comes after _view is set, because PortalViews finds the portals through it and returns nothing
  // without it.
  for (const auto& portal : PortalViews()) portal->Initialize();
}

void BattlePassMap::Release() {
  for (const auto& portal : PortalViews()) portal->Release();
}

// Lists both ends of each portal, In before Out. Ends that are gone or carry no portal view are
// skipped, and the list is empty once the map view itself is gone, so Release then does nothing.
std::vector<Ref<BattlePassPortalView>> BattlePassMap::PortalViews() const {
  std::vector<Ref<BattlePassPortalView>> views;
  if (!Alive(_view)) return views;
  for (const BattlePassPortal& portal : _view->Portals())
    for (const auto& end : {portal.In, portal.Out})
      if (const auto view = Alive(end) ? end->GetComponent<BattlePassPortalView>() : nullptr) views.push_back(view);
  return views;
}

// The part of CreateItem that does not depend on the component type.
Ref<SceneObject> BattlePassMap::CreateObject(const Ref<SceneObject>& itemTemplate, const Ref<SceneObject>& parent) {
  const auto instance = itemTemplate->Instantiate(parent, KeepWorldPose::No);
  instance->SetName(itemTemplate->Name());
  return instance;
}

// In effect an exact match: 150.0 matches 150 and 150.5 does not. That works because the anchors
// are made from ints by the same conversion to float. Above 16777216 neighbouring ints can round
// to one float and would match each other.
bool BattlePassVisual::SameScore(float reported, int score) {
  return std::abs(reported - static_cast<float>(score)) <= std::numeric_limits<float>::denorm_min();
}

void BattlePassPathView::Initialize(int score, const std::vector<int>& anchors, int anchorsPerBar) {
  // A sorted copy, so the caller's order may be anything and stays as it was: 300, 100, 200 goes
  // to the bar as 100, 200, 300.
  std::vector<float> sorted(anchors.begin(), anchors.end());
  std::ranges::sort(sorted);
  _progressBar->Initialize(static_cast<float>(score), sorted, anchorsPerBar, false);
  // Subscribed after the bar has its starting score, so nothing raised during that setup is
  // published. Checkpoints already reached get their state from their constructor instead.
  _barHandlers += _progressBar->AnchorCompleteEvent.Subscribe(
      this, [](float key) { Message::BattlePass::Visual::CheckpointComplete::Publish(key); });
  _barHandlers += _progressBar->BarCompleteEvent.Subscribe(
      this, [](int index) { Message::BattlePass::Visual::BarComplete::Publish(index); });
  _barHandlers += _progressBar->BarsCompleteEvent.Subscribe(this, [this] {
    // The last bar is full: the chain has nothing more to tell.
    RemoveHandlers();
    _progressBar->Release();
  });
}

void BattlePassPathView::UpdateScore(int value) { _progressBar->UpdateKey(value); }

void BattlePassPathView::Release() {
  // Handlers go first, so nothing the bar might raise while being released is published.
  RemoveHandlers();
  _progressBar->Release();
}

// Needs an initialized map, and must run before UpdateScore, which uses _view unchecked.
void BattlePassPath::Initialize() {
  _view = _map->View()->PathView();
  _view->Initialize(_score, _scoreAnchors, _map->View()->CheckpointsPerZone());
}

void BattlePassPath::UpdateScore(int value) {
  _score = value;
  _view->UpdateScore(value);
}

void BattlePassPath::Release() {
  // The view belongs to the map's scene and may be destroyed before the path is released.
  if (Alive(_view)) _view->Release();
}

// Shows either the score or the check mark, never both.
void BattlePassCheckpointView::UpdateView(int score, bool complete) {
  _score->SetText(LocalizationUtility::ToGroupedString(score));
  _score->SetEnabled(!complete);
  _checkmark->SetEnabled(complete);
  Score = score;
}

void BattlePassCheckpoint::Initialize() {
  // The marker position is scaled by 0.01 along x, so a marker of 250 stands at 2.5.
  _view = BattlePassMap::CreateItem<BattlePassCheckpointView>(
      _template, _map->View()->CheckpointsTransform(),
      {static_cast<float>(_markerPosition) * MARKER_CONFIG_COEFFICIENT, 0, 0});
  _view->UpdateView(_checkpointScore, _isComplete);
  // A checkpoint that starts complete has nothing to wait for and takes no subscription.
  if (!_isComplete)
    _compositeDisposable = Message::BattlePass::Visual::CheckpointComplete::Subscribe(
        this,
        [this](const Message::BattlePass::Visual::CheckpointComplete& message) {
          OnCheckpointComplete(message.CheckpointScore);
        },
        0);
}

void BattlePassCheckpoint::OnCheckpointComplete(float checkpointScore) {
  // Every open checkpoint hears every reported score, so each one picks out its own.
  if (!BattlePassVisual::SameScore(checkpointScore, _checkpointScore)) return;
  _isComplete = true;
  _view->UpdateView(_checkpointScore, true);
  // Dropped from inside its own delivery, which the bus allows.
  _compositeDisposable = {};
}

}  // namespace Tidewell
