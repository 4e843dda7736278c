/*
 * Shows the state of a voyage at the pier: the controller's events move the ship and redraw the
 * papers and the farewell sign. StonePierView listens to the controller and passes departures and
 * arrivals on to StonePierBoatView, which plays them and hides the ship once it has sailed.
 * UpdateView works out the papers and the sign anew from the controller, so a repeated call
 * changes nothing. Setup has to come first, and again after OnDisable, which drops the
 * subscriptions.
 */
#include "game/voyages/stone_pier_views.h"

#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/services/audio/audio_commands.h"
#include "game/voyages/expedition_controller.h"

namespace Tidewell {

void StonePierViewPaper::Setup(bool isVisible, bool isChecked) const {
  Owner()->SetActive(isVisible);
  if (_checkSign) _checkSign->SetActive(isChecked);
}

bool StonePierViewPaper::IsChecked() const {
  return Owner()->IsActiveSelf() && _checkSign && _checkSign->IsActiveSelf();
}

void StonePierBoatView::SetSkin(const std::string& skin) const {
  if (_boat && _boat->GetSkeleton() && !skin.empty()) _boat->GetSkeleton()->SetSkin(skin);
}

std::string StonePierBoatView::CurrentSkin() const {
  return _boat && _boat->GetSkeleton() ? _boat->GetSkeleton()->Skin() : std::string();
}

void StonePierBoatView::SetupBoxes(int fullBoxAmount) const {
  Owner()->SetActive(true);
  if (_skinNameByBoxCount.empty()) return;
  const int last = static_cast<int>(_skinNameByBoxCount.size()) - 1;
  // The count is cut to the names there are: with three names, 5 full boxes take index 2. The
  // check for an empty list must stay ahead of it, as clamp needs a lower bound no greater than
  // the upper.
  SetSkin(_skinNameByBoxCount[std::clamp(fullBoxAmount, 0, last)]);
}

void StonePierBoatView::SetupFull() const { SetSkin(_skinNameLoot); }

void StonePierBoatView::TriggerDepart() {
  Owner()->SetActive(true);
  if (_boat) _boat->State()->SetAnimation(0, _departAnimationName, false);
  if (!_cancellationTokenSource) _cancellationTokenSource.emplace();
  HideAfterDeparture(_cancellationTokenSource->Token()).Forget();
}

// The reference in self is held over the wait, and Alive tells whether the component still stands
// before its object is touched.
Task<> StonePierBoatView::HideAfterDeparture(CancellationToken token) {
  const Ref<StonePierBoatView> self(this);
  co_await Delay(FromSeconds(GetAnimationDuration(_boat, _departAnimationName)), token);
  if (Alive(self)) Owner()->SetActive(false);
}

void StonePierBoatView::TriggerArrive() {
  // A ship that comes back before it was out of sight stays in sight.
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  // Dropped as well as cancelled, so that the next departure makes a new source and does not wait
  // on a cancelled token.
  _cancellationTokenSource.reset();
  if (IsStanding()) return;
  Owner()->SetActive(true);
  SetSkin(_skinNameLoot);
  if (!_boat) return;
  _boat->State()->SetAnimation(0, _arriveAnimationName, false);
  _boat->State()->AddAnimation(0, _idleAnimationName, true);
}

bool StonePierBoatView::IsStanding() const {
  if (!Owner()->IsActiveSelf() || !_boat) return false;
  const auto current = _boat->State()->GetCurrent(0);
  // While the ship sails in or out another animation is current, so it counts as standing only
  // once the queued idle one takes over.
  return current && current->Animation() && current->Name() == _idleAnimationName;
}

void StonePierBoatView::OnDisable() {
  if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
  _cancellationTokenSource.reset();
}

void StonePierView::Setup(Ref<ExpeditionController> controller) {
  // The old subscriptions go first, or a second Setup would have events handled twice.
  _controllerEvents.Clear();
  _expeditionController = std::move(controller);
  auto& events = *_expeditionController;
  _controllerEvents += events.ExpeditionStartEvent.Subscribe(this, [this] {
    TriggerDepart();
    UpdateView();
  });
  _controllerEvents += events.ExpeditionArriveEvent.Subscribe(this, &StonePierView::TriggerArrive);
  _controllerEvents += events.BoxLoadedEvent.Subscribe(this, &StonePierView::UpdateView);
  // An arriving ship is put in the loot skin, so UpdateView has to follow to dress it for the
  // boxes of the new voyage.
  _controllerEvents += events.ExpeditionGeneratedEvent.Subscribe(this, [this] {
    TriggerArrive();
    UpdateView();
  });
}

void StonePierView::Refresh() {
  UpdateView();
  SetupBoatView();
}

void StonePierView::SetupBoatView() {
  if (_boatView && _expeditionController)
    _boatView->Owner()->SetActive(_expeditionController->State() == ExpeditionState::Idle);
  UpdateView();
}

void StonePierView::TriggerArrive() {
  if (_boatView) _boatView->TriggerArrive();
  if (_arriveSound.IsSet()) PlayEffectCommand{_arriveSound}.Execute().Forget();
}

void StonePierView::TriggerDepart() {
  if (_boatView) _boatView->TriggerDepart();
  if (_departSound.IsSet()) PlayEffectCommand{_departSound}.Execute().Forget();
}

void StonePierView::UpdateBoatView() {
  // Outside Idle the ship is left alone: SetupBoxes shows its object, which would bring a departed
  // ship back into sight.
  if (!_expeditionController || !_boatView || _expeditionController->State() != ExpeditionState::Idle) return;
  const auto& expedition = _expeditionController->CurrentExpeditionContext();
  if (expedition->HasReward())
    _boatView->SetupFull();
  else
    _boatView->SetupBoxes(expedition->FullBoxesCounter);
}

void StonePierView::UpdateView() {
  if (!_expeditionController) return;
  UpdateBoatView();
  if (_seeYa) _seeYa->SetActive(false);
  for (const auto& paper : _papers)
    if (paper) paper->Setup(false, false);
  const auto& expedition = _expeditionController->CurrentExpeditionContext();
  if (_expeditionController->State() != ExpeditionState::Idle || expedition->HasReward()) {
    if (_seeYa) _seeYa->SetActive(true);
    return;
  }
  const auto& boxes = expedition->Boxes;
  // The papers were all hidden above, so with 3 boxes and 4 papers the fourth stays hidden; a box
  // beyond the last paper is not shown.
  for (size_t i = 0; i < boxes.size() && i < _papers.size(); ++i)
    if (_papers[i]) _papers[i]->Setup(true, boxes[i]->IsFull());
}

void StonePierView::OnDisable() {
  ClickableView::OnDisable();
  _controllerEvents.Clear();
}

REGISTER_STORED(StonePierViewPaper);
REGISTER_STORED(StonePierBoatView);
REGISTER_STORED(StonePierView);

}  // namespace Tidewell
