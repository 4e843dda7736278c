#pragma once

#include <functional>

#include "base/async/task_source.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class GrayscaleEffect;
class Image;
class Sprite;
class TextTarget;

class ShopConfirmPlacePopupModel final : public BaseUiElementModel {
public:
  Ref<Sprite> Icon;
  int Price = 0;  // 0 for none.
  TaskSource<bool> CompletionSource;
  bool IsCanConfirm = false;
  // Whether the player sees what he is asked to confirm; where he does not, a tap on Yes only brings it into view.
  std::function<Task<bool>()> IsOfferSeen;
};

// Other popups, such as the level-up that a new item brings about, hold back for a moment after it.
Task<> ShowConfirmPlacePopup(const Ref<ShopConfirmPlacePopupModel>& model);

// Asks whether an item is to stay where the mover shows it. It never hides itself.
class ShopConfirmPlacePopup final : public BaseUiElement<ShopConfirmPlacePopupModel> {
  Task<> OnCreateElement() override;
  void OnModelUpdated() override;
  void OnConfirm() const;
  Task<> ConfirmWhenSeen() const;

  Ref<Button> _buttonConfirm;
  Ref<Button> _buttonCancel;
  Ref<TextTarget> _textPrice;
  Ref<Image> _icon;
  Ref<GrayscaleEffect> _grayscaleEffect;
  TextKey _lockTextKey = "building.occupied.notification";

  STORED(ShopConfirmPlacePopup, BaseUiElement, _buttonConfirm, _buttonCancel, _textPrice, _icon, _grayscaleEffect,
         _lockTextKey);
};

}  // namespace Tidewell
