#pragma once

#include "game/commerce/shop/popup/novelty_badge.h"
#include "game/ui/framework/element/base_ui_element.h"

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
  NoveltyBadge _badge;
  Ref<ShopPopupModel> _popup;

  STORED(ShopUiElement, SimpleUiElement, _shopButton, _badge);
};

}  // namespace Tidewell
