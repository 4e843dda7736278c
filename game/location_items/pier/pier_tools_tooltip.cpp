/*
 * Shows the icons of a list of tools beside a target. The tooltip turns each tool config into a
 * small item model and gives these to its list with a template, and each item element sets its
 * image from its own model.
 */
#include "game/location_items/pier/pier_tools_tooltip.h"

#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/tooltips/tooltip_utility.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

class PierToolsTooltipItem final : public BaseUiElement<PierToolsTooltipItemModel> {
  Task<> OnCreateElement() override {
    _icon->SetSprite(Model()->Icon);
    return BaseUiElement::OnCreateElement();
  }

  Ref<Image> _icon;

  STORED(PierToolsTooltipItem, BaseUiElement, _icon);
};

// A row of icons, one for each tool.
class PierToolsTooltip final : public BaseUiElement<PierToolsTooltipModel> {
  Task<> OnCreateElement() override {
    const Action place = Bind(this, [this] { PlaceBeside(*this, Model()->TargetTransform, _offset); });
    place();
    // The place is worked out again on screen changes, as the position found above would otherwise
    // go stale.
    EngineEvents() += PlaceAgainOnScreenChanges(place);
    const auto toItem = [](const Ref<ItemConsumableConfig>& tool) {
      const auto item = New<PierToolsTooltipItemModel>();
      // A null tool still yields an item, with no icon, rather than being dropped here.
      item->Icon = tool ? tool->Icon() : nullptr;
      return item;
    };
    _toolsContainer->SetData(_itemTemplate, GetConverted(Model()->ItemConsumables, toItem));
    // The base's task is returned, not awaited, so the steps above run before the base's part
    // begins.
    return BaseUiElement::OnCreateElement();
  }

  // Not assigned in this class's code: the values come through the STORED list below.
  Ref<ListTarget> _toolsContainer;
  Ref<SceneObject> _itemTemplate;
  float _offset = 0;

  STORED(PierToolsTooltip, BaseUiElement, _toolsContainer, _itemTemplate, _offset);
};

REGISTER_STORED(PierToolsTooltipItem);
REGISTER_STORED(PierToolsTooltip);

}  // namespace Tidewell
