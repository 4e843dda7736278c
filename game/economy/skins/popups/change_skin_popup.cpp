/*
 * Shows the looks of one item in slots and hands the picked one to the model's OnConfirm. The
 * popup builds a slot for each look plus an empty one at the end. A click makes a slot highlight
 * itself and report its uid to Select, which clears the other highlights and switches between the
 * locked and the confirm button. The pick lives in _selectedSkinUid until Confirm passes it on;
 * the back button hides the popup without using it.
 */
#include "game/economy/skins/popups/change_skin_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/messages/other_messages.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/template_texts.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

struct ChangeSkinItemModel final : BaseUiElementModel {
  bool IsEmpty() const { return Look.Uid.empty(); }

  SkinLook Look;
  bool IsCurrent = false;
  std::function<void(std::string)> OnSelect;
};

// One look in the popup. The check mark stays on the one that the item wears, whichever is selected.
class ChangeSkinItem final : public BaseUiElement<ChangeSkinItemModel>, public IPointerPressHandler {
public:
  // Called on every slot, the clicked one included, which the comparison of uids spares. An empty
  // slot keeps its own background.
  void TryDeselect(const std::string& selectedUid) {
    if (!Model()->IsEmpty() && Model()->Look.Uid != selectedUid) ShowBackground(Background::Default);
  }

private:
  // The values are indexes into _backgrounds, so the template has to list its objects in this same
  // order.
  enum class Background { Empty, Default, Selected };

  Task<> OnCreateElement() override {
    const ChangeSkinItemModel& model = *Model();
    _title->SetEnabled(!model.IsEmpty());
    _icon->SetEnabled(!model.IsEmpty());
    _applyCheckmark->SetActive(!model.IsEmpty() && model.IsCurrent);
    ShowBackground(model.IsEmpty() ? Background::Empty : model.IsCurrent ? Background::Selected : Background::Default);
    if (!model.IsEmpty()) {
      _icon->SetSprite(model.Look.Icon);
      SetKeyUnlessBlank(_title, model.Look.TitleKey);
      _markTarget->AddMark(model.IsCurrent ? "skin_item_old" : "skin_item_new");
    }
    return BaseUiElement::OnCreateElement();
  }

  void OnPointerClick(const PointerEvent&) override {
    if (Model()->IsEmpty()) return;
    // The slot lights itself first, since the popup's Select only takes highlights away.
    ShowBackground(Background::Selected);
    if (Model()->OnSelect) Model()->OnSelect(Model()->Look.Uid);
  }

  void ShowBackground(Background shown) const {
    for (size_t index = 0; index < _backgrounds.size(); ++index)
      _backgrounds[index]->SetActive(index == static_cast<size_t>(shown));
  }

  Ref<TextTarget> _title;
  Ref<Image> _icon;
  Ref<SceneObject> _applyCheckmark;
  std::vector<Ref<SceneObject>> _backgrounds;
  Ref<MarkTarget> _markTarget;

  STORED(ChangeSkinItem, BaseUiElement, _title, _icon, _applyCheckmark, _backgrounds, _markTarget);
};

// Lets the player pick the look of one item.
class ChangeSkinPopup final : public BaseUiElement<ChangeSkinPopupModel> {
  Task<> OnCreateElement() override {
    for (const SkinLook& look : Model()->Skins) CreateSlot(look);
    // A look without a uid gives the empty slot: it has no title, icon or check mark, and ignores
    // clicks.
    CreateSlot({});
    // The selection starts on the worn look, so the confirm button is hidden until another is
    // picked.
    _selectedSkinUid = Model()->CurrentSkinUid;
    UpdateButtons();
    EngineEvents() += _confirmButton->OnClick.Subscribe(this, &ChangeSkinPopup::Confirm);
    EngineEvents() += _backButton->OnClick.Subscribe(this, &ChangeSkinPopup::Hide);
    Message::Other::Event::Publish("ChangeSkinEvent.CHANGE_SKIN_POPUP_SHOWN");
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    _slotItems.clear();
    return {};
  }

  void CreateSlot(const SkinLook& look) {
    // The model is filled and set before the slot is registered, because the slot's
    // OnCreateElement reads it.
    const auto model = New<ChangeSkinItemModel>();
    model->Look = look;
    model->IsCurrent = look.Uid == Model()->CurrentSkinUid;
    model->OnSelect = Bind(this, &ChangeSkinPopup::Select);
    const Ref<ChangeSkinItem> slot = Instantiate(_itemTemplate, _itemsContent);
    slot->SetModel(model);
    _slotItems.push_back(slot);
    RegisterElement(slot, _itemsContent);
  }

  void Select(const std::string& uid) {
    // The exchange stores the new uid and yields the old one, so a second click on the same look
    // ends here.
    if (std::exchange(_selectedSkinUid, uid) == uid) return;
    for (const auto& slot : _slotItems) slot->TryDeselect(uid);
    UpdateButtons();
    if (uid != Model()->CurrentSkinUid) Message::Other::Event::Publish("ChangeSkinEvent.CLICK_AT_NEW_SKIN_ICON");
  }

  void UpdateButtons() const {
    // With "a" worn, picking "b" shows the confirm button, and picking "a" again brings the locked
    // one back.
    const bool isChanged = _selectedSkinUid != Model()->CurrentSkinUid;
    _lockedButton->Owner()->SetActive(!isChanged);
    _confirmButton->Owner()->SetActive(isChanged);
  }

  void Confirm() {
    if (Model()->OnConfirm) Model()->OnConfirm(_selectedSkinUid);
    Hide();
  }

  Ref<ChangeSkinItem> _itemTemplate;
  Ref<SceneObject> _itemsContent;
  Ref<Button> _lockedButton;
  Ref<Button> _confirmButton;
  Ref<Button> _backButton;
  std::vector<Ref<ChangeSkinItem>> _slotItems;
  std::string _selectedSkinUid;

  STORED(ChangeSkinPopup, BaseUiElement, _itemTemplate, _itemsContent, _lockedButton, _confirmButton, _backButton);
};

REGISTER_STORED(ChangeSkinItem);
REGISTER_STORED(ChangeSkinPopup);

}  // namespace Tidewell
