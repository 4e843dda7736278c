#pragma once

#include "base/math/color.h"
#include "game/economy/energy/cafeteria/energy_factory_order.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

class Button;
class Image;
class Sprite;
class TextTarget;

struct CafeteriaPopupItemModel final : BaseUiElementModel {
  Ref<IEnergyFactoryOrderModel> OrderModel;
  float RotationAngle = 0;
  std::function<void(Ref<CafeteriaPopupItemModel>)> OnClick;
  bool IsSelected = false;
};

// One order on the cafeteria's table. The dish of its size shows what is made of its ingredient, where the menu has
// a picture for that.
class CafeteriaPopupItem final : public BaseUiElement<CafeteriaPopupItemModel> {
public:
  // The order's ingredient, and how much of it the player has. An order without one leaves the icon hidden.
  static void ShowIngredient(const IEnergyFactoryOrderModel& order, Image& icon, TextTarget& count);

private:
  Task<> OnCreateElement() override;
  void OnModelUpdated() override { Redraw(); }
  void Redraw() const;

  Ref<SceneObject> _rotationTransform;
  Ref<Button> _buttonTarget;
  Ref<SceneObject> _normalBody;
  Ref<SceneObject> _waitBody;
  Ref<SceneObject> _readyObject;
  Ref<SceneObject> _smallDish;
  Ref<SceneObject> _mediumDish;
  Ref<SceneObject> _largeDish;
  Ref<Image> _backImage;
  Ref<Sprite> _defaultSprite;
  Ref<Sprite> _selectedSprite;
  Color _readyIngredientColor;
  Color _defaultIngredientColor;
  Ref<Image> _ingredientImage;
  Ref<TextTarget> _ingredientCounterText;
  Ref<TextTarget> _nameText;    // The dish's name, so that no two orders look alike but for their size.
  Ref<TextTarget> _energyText;  // What it gives.

  STORED(CafeteriaPopupItem, BaseUiElement, _rotationTransform, _buttonTarget, _normalBody, _waitBody, _readyObject,
         _smallDish, _mediumDish, _largeDish, _backImage, _defaultSprite, _selectedSprite, _readyIngredientColor,
         _defaultIngredientColor, _ingredientImage, _ingredientCounterText, _nameText, _energyText);
};

}  // namespace Tidewell
