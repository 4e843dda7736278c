/*
 * Lists an entry for each skin in the model, with its item's default icon, and passes the uid of a
 * clicked entry to OnSelect. The popup builds the entries in turn, waiting for each default look
 * before it creates the entry. Each gets the popup's own handler, so a click goes straight to
 * whoever opened the popup.
 */
#include "game/economy/skins/popups/select_skinnable_item_popup.h"

#include "engine/canvas/graphics/image.h"
#include "engine/canvas/pointer/pointer_event.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/skins/skin_utility.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

struct SkinnableItemModel final : BaseUiElementModel {
  SkinLook Look;
  std::function<void(std::string)> OnSelect;
};

class SkinnableItem final : public BaseUiElement<SkinnableItemModel>, public IPointerPressHandler {
  Task<> OnCreateElement() override {
    _icon->SetSprite(Model()->Look.Icon);
    _title->SetLocalizationKey(Model()->Look.TitleKey);
    return BaseUiElement::OnCreateElement();
  }

  void OnPointerClick(const PointerEvent&) override {
    if (Model()->OnSelect) Model()->OnSelect(Model()->Look.Uid);
  }

  Ref<TextTarget> _title;
  Ref<Image> _icon;

  STORED(SkinnableItem, BaseUiElement, _title, _icon);
};

// Lets the player pick which item of a family is to change its look.
class SelectSkinnableItemPopup final : public BaseUiElement<SelectSkinnableItemPopupModel> {
  Task<> OnCreateElement() override {
    for (const SelectableSkin& skin : Model()->Skins) {
      const auto model = New<SkinnableItemModel>();
      // The wait is tied to the popup's lifetime, as the rest of the loop works on the popup's own
      // objects.
      model->Look = co_await SkinUtility::GetDefaultSkin(skin.Item).WithToken(Lifetime());
      // This replaces the title from the default look, and so has to follow the assignment of the
      // whole Look.
      model->Look.TitleKey = Global::Localization::Masks::GetSkinKey(skin.Item);
      model->OnSelect = Model()->OnSelect;
      const Ref<SkinnableItem> entry = Instantiate(_itemPrefab, _itemsContent);
      entry->SetModel(model);
      RegisterElement(entry, _itemsContent);
    }
    co_await BaseUiElement::OnCreateElement();
  }

  Ref<SkinnableItem> _itemPrefab;
  Ref<SceneObject> _itemsContent;

  STORED(SelectSkinnableItemPopup, BaseUiElement, _itemPrefab, _itemsContent);
};

REGISTER_STORED(SkinnableItem);
REGISTER_STORED(SelectSkinnableItemPopup);

}  // namespace Tidewell
