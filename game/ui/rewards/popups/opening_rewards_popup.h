#pragma once

#include "engine/canvas/pointer/pointer_event.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"

namespace Tidewell {

class AttachmentViewElement;
class ListTarget;
class SkeletonGraphic;
struct AttachmentViewElementContainerModel;

// A closed chest or box. One tap opens it, a tap meanwhile skips the opening, and once the rewards have flown out into
// their slots another sends them to their counters.
class OpeningRewardsPopup : public BaseUiElement<IGiveRewardPopup>, public IPointerPressHandler {
protected:
  SkeletonGraphic& Box() const { return *_boxSkeletonGraphic; }

  // Stands still on the animation's first frame.
  void ShowClosed(const std::string& animationName);
  virtual void Open();

private:
  enum class PopupState { WaitingClick, WaitingAnimation, ReadyToPickup, PickedUp };

  void OnPointerClick(const PointerEvent&) override;
  Task<> OnPreDestroyElement() override;
  Task<> OnDestroyElement() override;

  Ref<AttachmentViewElement> CreateView(const Ref<IItemAttachment>& reward);
  Task<> OnOpened(bool skipped);
  void OnViewArrived();
  void PickUp();

  Ref<SkeletonGraphic> _boxSkeletonGraphic;
  Ref<AttachmentViewElement> _attachmentViewElementPrefab;
  Ref<SceneObject> _attachmentViewElementContainerPrefab;
  Ref<ListTarget> _attachmentListElements;
  Ref<SceneObject> _rewardsEmitterTransform;

  PopupState _popupState = PopupState::WaitingClick;
  size_t _animationInProgressCount = 0;
  std::vector<Ref<AttachmentViewElement>> _attachmentViewElements;
  std::vector<Ref<AttachmentViewElementContainerModel>> _containerModels;
  bool _areSlotsBuilt = false;
  Subscription _opening;

  STORED(OpeningRewardsPopup, BaseUiElement, _boxSkeletonGraphic, _attachmentViewElementPrefab,
         _attachmentViewElementContainerPrefab, _attachmentListElements, _rewardsEmitterTransform);
};

}  // namespace Tidewell
