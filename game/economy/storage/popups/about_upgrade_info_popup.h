/*
 * Declares a popup that explains how upgrade materials are earned, and its model, whose item list
 * the caller fills before showing it because the rows are built once, on creation.
 */
#pragma once

#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class ItemConsumableConfig;
class ListTarget;

struct AboutUpgradeInfoPopupModel final : BaseUiElementModel {
  std::vector<Ref<ItemConsumableConfig>> RequeredItems;
};

// Tells where each material of an upgrade is earned.
class AboutUpgradeInfoPopup final : public BaseUiElement<AboutUpgradeInfoPopupModel> {
  Task<> OnCreateElement() override;

  Ref<ListTarget> _itemDescriptionContainer;
  AssetReference _itemDescriptionReference;
  Ref<Button> _okButton;

  STORED(AboutUpgradeInfoPopup, BaseUiElement, _itemDescriptionContainer, _itemDescriptionReference, _okButton);
};

}  // namespace Tidewell
