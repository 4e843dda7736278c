#include "game/ui/rewards/popups/opening_rewards_popup.h"

#include <algorithm>

#include "engine/animation/skeleton_graphic.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/location_items/attachments/attachment_view_element.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/rewards/popups/attachment_view_element_container.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

REGISTER_STORED(OpeningRewardsPopup);

namespace {

// Between two prizes leaving the box, long enough for the first to rise clear of the second; many share a second.
constexpr TimeSpan PRIZE_TURN = 250ms;
constexpr TimeSpan ALL_PRIZES_LEAVE = 1s;

}  // namespace

void OpeningRewardsPopup::ShowClosed(const std::string& animationName) {
  Box().State()->SetAnimation(0, animationName, false);
  Box().State()->SetTimeScale(0);
}

void OpeningRewardsPopup::Open() {
  _popupState = PopupState::WaitingAnimation;
  _opening = Box().State()->OnComplete.Subscribe(this, [this] { OnOpened(false).Forget(); });
  Box().State()->SetTimeScale(1);

  for (const auto& reward : Model()->Rewards) {
    const auto slot = _containerModels.emplace_back(New<AttachmentViewElementContainerModel>());
    slot->AttachmentView = _attachmentViewElements.emplace_back(CreateView(reward));
    slot->EffectFinished = Bind(this, &OpeningRewardsPopup::OnViewArrived);
  }
  EngineEvents() += _attachmentListElements->ListTargetUpdatedEvent.Subscribe(this, [this] { _areSlotsBuilt = true; });
  _attachmentListElements->SetData(_attachmentViewElementContainerPrefab, _containerModels);
}

Ref<AttachmentViewElement> OpeningRewardsPopup::CreateView(const Ref<IItemAttachment>& reward) {
  const auto model = New<AttachmentViewElementModel>();
  model->ItemAttachment = reward;
  model->Parent = this;
  const auto view = Instantiate(_attachmentViewElementPrefab, _rewardsEmitterTransform);
  view->SetModel(model);
  view->Owner()->SetActive(false);
  RegisterElement(view, _rewardsEmitterTransform);
  return view;
}

Task<> OpeningRewardsPopup::OnOpened(bool skipped) {
  _opening.Reset();
  // A skipped opening can end before the slots have been made and laid out.
  if (!_containerModels.empty()) {
    co_await WaitUntil([this] { return _areSlotsBuilt; }, Token());
    co_await NextFrame(Token());
  }
  _animationInProgressCount = _containerModels.size();
  if (_containerModels.empty()) _popupState = PopupState::ReadyToPickup;
  // One after another: rising together from one point, their counts would print over each other. A player who skipped
  // the opening has them all at once.
  const std::vector<Ref<AttachmentViewElementContainerModel>> slots = _containerModels;
  const TimeSpan turn =
      slots.size() < 2 ? PRIZE_TURN : std::min(PRIZE_TURN, ALL_PRIZES_LEAVE / static_cast<int>(slots.size() - 1));
  for (size_t index = 0; index < slots.size(); ++index) {
    if (index > 0 && !skipped) co_await Delay(turn, Token());
    slots[index]->UpdateModel();
  }
}

void OpeningRewardsPopup::OnViewArrived() {
  if (--_animationInProgressCount == 0 && _popupState == PopupState::WaitingAnimation)
    _popupState = PopupState::ReadyToPickup;
}

void OpeningRewardsPopup::OnPointerClick(const PointerEvent&) {
  if (_popupState == PopupState::WaitingClick) {
    Open();
  } else if (_popupState == PopupState::ReadyToPickup) {
    PickUp();
    Hide();
  } else if (_opening) {
    const Ref<TrackEntry> opening = Box().State()->GetCurrent(0);
    opening->SetTrackTime(opening->Animation()->Duration());
    OnOpened(true).Forget();  // At once, not at the completion that the next update raises.
  }
}

// The pieces take off before the opener hears of the pick-up, which is when it tells the counters of the grant: they
// hold the pieces back from then on, and count each as it lands.
void OpeningRewardsPopup::PickUp() {
  const bool areLaidOut = std::exchange(_popupState, PopupState::PickedUp) == PopupState::ReadyToPickup;
  if (areLaidOut) {
    std::vector<EffectUtility::ElementAttachment> flights;
    for (const auto& view : _attachmentViewElements) flights.push_back({view, view->Model()->ItemAttachment});
    EffectUtility::CreateOverlayConsumableEffects(flights);
  } else {
    EffectUtility::CreateOverlayConsumableEffects(Box().Owner()->Position(), Model()->Rewards);
  }
  if (Model()->PickUpCompletionSource) Model()->PickUpCompletionSource->Complete();
}

// Closed along with all other popups, it still hands its rewards over: its opener is waiting.
Task<> OpeningRewardsPopup::OnPreDestroyElement() {
  _opening.Reset();
  if (_popupState != PopupState::PickedUp && !Session::Token().IsCancelled()) PickUp();
  return {};
}

Task<> OpeningRewardsPopup::OnDestroyElement() {
  _attachmentViewElements.clear();
  _containerModels.clear();
  return {};
}

}  // namespace Tidewell
