#pragma once

#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/widgets/badges/count_badge.h"

namespace Tidewell {

class Button;
struct ShopPopupModel;

// The town screen's shop button. One model serves all its openings, so the shop remembers where it was left.
class ShopUiElement final : public SimpleUiElement {
  Task<> OnCreateElement() override;
  Task<> OnDestroyElement() override;
  Task<> Connect();
  void UpdateBadge() const;

  Ref<Button> _shopButton;
  Ref<SceneObject> _noveltyMarker;  // Shown with the number of new entries, while there are any.
  Ref<TextTarget> _newShopItemsCount;
  Ref<ShopPopupModel> _popup;

  STORED(ShopUiElement, SimpleUiElement, _shopButton, _noveltyMarker, _newShopItemsCount);
};

}  // namespace Tidewell
