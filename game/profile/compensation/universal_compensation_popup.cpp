/*
 * Fills a popup with reward cells and three texts from its model when it is created, and reports
 * where the list stood when it is destroyed. That report is what lets the code waiting on
 * CompleteSource go on.
 */
#include "game/profile/compensation/universal_compensation_popup.h"

#include "base/text/text.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/attachments/attachment_view_element.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/popups/template_texts.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

class UniversalCompensationPopup final : public BaseUiElement<UniversalCompensationPopupModel> {
  Task<> OnCreateElement() override {
    std::vector<Ref<AttachmentViewElementModel>> cells;
    for (const ConsumableInfo& reward : Model()->Rewards)
      cells.emplace_back(New<AttachmentViewElementModel>())->ItemAttachment =
          New<ItemAttachment>(reward.ItemConsumableConfig, reward.Count);
    _listTarget->SetData(_rewardItem, cells);

    // An unset key becomes an empty one here, so unset and blank are treated alike; the
    // description below has to tell them apart.
    SetKeyUnlessBlank(_headerTextTarget, Model()->HeaderLocalizationKey.value_or(""));
    if (const auto& description = Model()->DescriptionLocalizationKey) {
      // A blank description is set as plain text, not looked up as a key: "" clears the label,
      // while an unset value never gets here and leaves the template's text.
      if (IsBlank(*description))
        _descriptionTextTarget->SetText(*description);
      else
        _descriptionTextTarget->SetLocalizationKey(*description);
    }
    SetKeyUnlessBlank(_rewardsTextTarget, Model()->CompensationTextLocalizationKey.value_or(""));
    return BaseUiElement::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    // The position must be read now, while the list's owner still exists; the rewards fly from it
    // afterwards.
    Model()->CompleteSource.Complete(_listTarget->Owner()->Position());
    return {};
  }

  // Nothing in this class assigns these references, yet creation and destruction use them, so they
  // must be set before the element is created.
  Ref<SceneObject> _rewardItem;
  Ref<TextTarget> _headerTextTarget;
  Ref<TextTarget> _descriptionTextTarget;
  Ref<TextTarget> _rewardsTextTarget;
  Ref<ListTarget> _listTarget;

  STORED(UniversalCompensationPopup, BaseUiElement, _rewardItem, _headerTextTarget, _descriptionTextTarget,
         _rewardsTextTarget, _listTarget);
};

REGISTER_STORED(UniversalCompensationPopup);

}  // namespace Tidewell
