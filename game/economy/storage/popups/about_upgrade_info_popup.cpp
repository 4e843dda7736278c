/*
 * Fills a popup that lists items, each with its icon and the text on how it is earned. Once the
 * row template is loaded, the popup wraps every config from its model in a row model and hands
 * both to the list. Each row then reads its own model when it is created.
 */
#include "game/economy/storage/popups/about_upgrade_info_popup.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

struct RequiredItemDescriptionElementModel final : BaseUiElementModel {
  Ref<ItemConsumableConfig> ItemConfig;
};

// One row of the popup.
class RequiredItemDescriptionElement final : public BaseUiElement<RequiredItemDescriptionElementModel> {
  Task<> OnCreateElement() override {
    _itemIcon->SetSprite(Model()->ItemConfig->Icon());
    _description->SetLocalizationKey(Model()->ItemConfig->GetEarnDescriptionKey());
    return BaseUiElement::OnCreateElement();
  }

  Ref<Image> _itemIcon;
  Ref<TextTarget> _description;

  STORED(RequiredItemDescriptionElement, BaseUiElement, _itemIcon, _description);
};

REGISTER_STORED(RequiredItemDescriptionElement);
REGISTER_STORED(AboutUpgradeInfoPopup);

Task<> AboutUpgradeInfoPopup::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  // Subscribed before the template load, so the popup can be closed while that is still pending.
  EngineEvents() += _okButton->OnClick.Subscribe(this, &AboutUpgradeInfoPopup::Hide);
  const auto rowTemplate = co_await Load<SceneObject>(_itemDescriptionReference).WithToken(Token());

  std::vector<Ref<RequiredItemDescriptionElementModel>> rows;
  // emplace_back returns the new row, so its config is set in place; the rows keep the order of
  // the model's items.
  for (const auto& item : Model()->RequeredItems)
    rows.emplace_back(New<RequiredItemDescriptionElementModel>())->ItemConfig = item;
  _itemDescriptionContainer->SetData(rowTemplate, rows);
}

}  // namespace Tidewell
