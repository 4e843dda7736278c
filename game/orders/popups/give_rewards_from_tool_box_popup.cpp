#include "game/orders/popups/give_rewards_from_tool_box_popup.h"

#include "engine/canvas/pointer/pointer_event.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/session/session.h"
#include "game/location_items/attachments/attachment_view_element.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/rewards/popups/attachment_view_element_container.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

// A tap lays the tools out: they fly from the box into their slots. Once all have landed, a tap sends them to the
// counters and closes the box.
class GiveRewardsFromToolBoxPopup final : public BaseUiElement<GiveRewardsFromToolBoxPopupModel>,
                                          public IPointerPressHandler {
public:
  enum class PopupState { WaitingClick, WaitingAnimation, ReadyToPickup };

private:
  void OnShow() override {
    UpdateTitle();
    _popupState = PopupState::WaitingClick;
    _pickedUp = false;
  }

  // Closed along with all other popups, it still hands its tools over: its opener is waiting.
  Task<> OnPreDestroyElement() override {
    if (!Session::Token().IsCancelled()) PickUp();
    return {};
  }

  Task<> OnDestroyElement() override {
    _attachmentViewElements.clear();
    _containerModels.clear();
    return {};
  }

  void UpdateTitle() const {
    _title->SetLocalizationKey(Model()->TitleLocalizationKey);
    if (Model()->TitleLocalizationTags)
      for (const LocalizationTag& tag : *Model()->TitleLocalizationTags) _title->AddContextTag(tag);
  }

  void OnPointerClick(const PointerEvent&) override {
    switch (_popupState) {
      case PopupState::WaitingClick:
        LayOutTools().Forget();
        break;
      case PopupState::WaitingAnimation:
        break;
      case PopupState::ReadyToPickup:
        PickUp();
        Hide();
        break;
    }
  }

  Task<> LayOutTools() {
    _popupState = PopupState::WaitingAnimation;
    _attachmentViewElements.clear();
    for (const auto& attachment : Model()->PurchaseAttachments) {
      const auto model = New<AttachmentViewElementModel>();
      model->Parent = this;
      model->ItemAttachment = attachment;
      const auto view = Instantiate(_attachmentViewElementTemplate, _box);
      view->Owner()->SetName(_attachmentViewElementTemplate->Owner()->Name());
      view->SetModel(model);
      view->Owner()->SetActive(false);
      _attachmentViewElements.push_back(view);
      RegisterElement(view, _box);
    }

    _containerModels.clear();
    for (const auto& view : _attachmentViewElements) {
      const auto slot = _containerModels.emplace_back(New<AttachmentViewElementContainerModel>());
      slot->AttachmentView = view;
      slot->EffectFinished = Bind(this, &GiveRewardsFromToolBoxPopup::OnLanded);
    }
    _attachmentListElements->SetData(_attachmentViewElementContainerTemplate, _containerModels);

    co_await NextFrame(Token());
    _animationInProgressCount = static_cast<int>(_attachmentViewElements.size());
    // An empty box has nothing to fly, and would otherwise never let itself be closed.
    if (_animationInProgressCount == 0) _popupState = PopupState::ReadyToPickup;
    for (const auto& slot : _containerModels) slot->UpdateModel();
  }

  void OnLanded() {
    if (--_animationInProgressCount == 0) _popupState = PopupState::ReadyToPickup;
  }

  // The tools take off before the opener hears of the pick-up, which is when it tells the counters of the grant: they
  // hold the pieces back from then on, and count each as it lands.
  void PickUp() {
    if (std::exchange(_pickedUp, true)) return;
    std::vector<EffectUtility::ElementAttachment> flights;
    for (const auto& view : _attachmentViewElements) flights.push_back({view, view->Model()->ItemAttachment});
    EffectUtility::CreateOverlayConsumableEffects(flights);
    if (Model()->PickUpPurchaseSource) Model()->PickUpPurchaseSource->Complete();
  }

  Ref<SceneObject> _box;
  Ref<AttachmentViewElement> _attachmentViewElementTemplate;
  Ref<SceneObject> _attachmentViewElementContainerTemplate;
  Ref<ListTarget> _attachmentListElements;
  Ref<TextTarget> _title;

  PopupState _popupState = PopupState::WaitingClick;
  int _animationInProgressCount = 0;
  bool _pickedUp = false;
  std::vector<Ref<AttachmentViewElement>> _attachmentViewElements;
  std::vector<Ref<AttachmentViewElementContainerModel>> _containerModels;

  STORED(GiveRewardsFromToolBoxPopup, BaseUiElement, _box, _attachmentViewElementTemplate,
         _attachmentViewElementContainerTemplate, _attachmentListElements, _title);
};

REGISTER_STORED(GiveRewardsFromToolBoxPopup);

}  // namespace Tidewell
