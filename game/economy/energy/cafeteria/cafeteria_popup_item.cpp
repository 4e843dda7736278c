/*
 * Draws one cafeteria order and passes clicks on it to the callback in its model. OnCreateElement
 * sets the rotation, draws once and subscribes; from then on each relevant message or model update
 * runs the same full Redraw. Redraw takes everything from the current model and keeps no state of
 * its own, so it can run at any time once the model has an order.
 */
#include "game/economy/energy/cafeteria/cafeteria_popup_item.h"

#include <algorithm>

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/energy/cafeteria/cafeteria_messages.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/images/shown_icon.h"

namespace Tidewell {

REGISTER_STORED(CafeteriaPopupItem);

void CafeteriaPopupItem::ShowIngredient(const IEnergyFactoryOrderModel& order, Image& icon, TextTarget& count) {
  const Ref<Sprite> sprite = order.IngredientConfig ? order.IngredientConfig->Icon() : nullptr;
  ShowIcon(icon, sprite);
  count.SetText(LocalizationUtility::ToGroupedFraction(order.CurrentIngredientCount(), order.Data.IngredientCount));
}

Task<> CafeteriaPopupItem::OnCreateElement() {
  using Changed = Message::Cafeteria::Orders::Changed;
  // Set here only: a later change of RotationAngle in the model is not picked up by Redraw.
  _rotationTransform->SetLocalEulerAngles({0, 0, Model()->RotationAngle});
  Redraw();
  EngineEvents() += Changed::Subscribe(this, [this](const Changed& changed) {
    // The message goes out for any order, so the others are filtered out by identity.
    if (changed.Order == Model()->OrderModel) Redraw();
  });
  // Not filtered, since a change in the player's goods can alter both the ingredient count and
  // whether the order is ready.
  EngineEvents() += Message::Other::UpdateConsumables::Subscribe(this, &CafeteriaPopupItem::Redraw);
  // The model is looked up at the click, not captured, so the callback gets the one in use by
  // then. OnClick must be set, as calling an empty std::function throws.
  EngineEvents() += _buttonTarget->OnClick.Subscribe(this, [this] { Model()->OnClick(Model()); });
  return {};
}

void CafeteriaPopupItem::Redraw() const {
  const IEnergyFactoryOrderModel& order = *Model()->OrderModel;
  _waitBody->SetActive(order.IsWaiting());
  _normalBody->SetActive(!order.IsWaiting());
  _backImage->SetSprite(Model()->IsSelected ? _selectedSprite : _defaultSprite);
  _readyObject->SetActive(order.IsReady());
  // Data.Uid holds the size, so at most one of the three dishes shows; an unknown size shows none.
  _smallDish->SetActive(order.Data.Uid == DishSize::SMALL);
  _mediumDish->SetActive(order.Data.Uid == DishSize::MEDIUM);
  _largeDish->SetActive(order.Data.Uid == DishSize::LARGE);
  for (const Ref<SceneObject>& dish : {_smallDish, _mediumDish, _largeDish})
    if (const Ref<Image> image = dish->GetComponent<Image>()) image->SetOverrideSprite(order.DishPicture);
  ShowIngredient(order, *_ingredientImage, *_ingredientCounterText);
  // The name and energy texts are optional in the template, unlike the other parts, which are used
  // unchecked. An order without a name hides the text object, so no earlier name stays on it.
  if (_nameText) {
    _nameText->Owner()->SetActive(!order.DishNameKey.empty());
    if (!order.DishNameKey.empty()) _nameText->SetLocalizationKey(order.DishNameKey);
  }
  if (_energyText) _energyText->SetText("+" + LocalizationUtility::ToGroupedString(order.Data.Power));
  _ingredientCounterText->SetColor(order.IsReady() ? _readyIngredientColor : _defaultIngredientColor);
}

}  // namespace Tidewell
