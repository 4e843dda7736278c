/*
 * Fills three kinds of item bubble and the tail bubble from their models, and runs the model's
 * action when the button is tapped. The tail bubble sets its icon again at each update of the
 * model, while the others read their data once, when the element is created. The click handlers
 * look the action up at the tap, so one that is replaced in the model later takes effect without a
 * new subscription.
 */
#include "game/ui/bubbles/action_bubbles.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/pivots/pivot.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {
namespace {

// Takes a copy, since the action may replace itself in the model.
void RunBubbleAction(Action action) {
  // A model may leave its action unset, and the tap then does nothing.
  if (action) action();
}

}  // namespace

REGISTER_STORED(TailBubble);
REGISTER_STORED(DestroyableItemBubble);
REGISTER_STORED(FeedBubble);
REGISTER_STORED(ResidentBubble);

void TailBubble::OnShow() {
  OnModelUpdated();
  EngineEvents() += _button->OnClick.Subscribe(this, [this] { RunBubbleAction(Model()->Action); });
}

void ShowIconAndCount(Image& icon, TextTarget& count, const Ref<Sprite>& sprite,
                      const std::function<uint32_t()>& total) {
  if (sprite) {
    icon.Owner()->SetActive(true);
    icon.SetSprite(sprite);
  }
  icon.SetColor(Color::White());
  // The getter is read once per call, so the number is a snapshot and does not follow later
  // changes by itself.
  count.SetText(total ? LocalizationUtility::ToGroupedString(total()) : "");
}

void TailBubble::OnModelUpdated() { _icon->SetSprite(Model()->GetIcon()); }

Ref<IPivot> TailBubble::PointerPivot() const { return _pointerPivot; }

Ref<IPivot> DestroyableItemBubble::PointerPivot() const { return _pointerPivot; }

Task<> DestroyableItemBubble::OnCreateElement() {
  constexpr int PlaceOverOtherBubbles = 10;
  EngineEvents() += _bubbleButton->OnClick.Subscribe(this, [this] { RunBubbleAction(Model()->ClickAction); });
  ShowIconAndCount(*_consumableIcon, *_consumableCount, Model()->ConsumableIcon, Model()->TotalConsumableCount);
  Owner()->SetSiblingIndex(PlaceOverOtherBubbles);
  return BaseUiElement::OnCreateElement();
}

Task<> FeedBubble::OnCreateElement() {
  // One call to the getter, so that the icon, the colour and the fraction all come from the same
  // reading.
  const FeedBubbleModel::Food food = Model()->Data();
  _image->SetSprite(food.Config->Icon());
  // Red only while too little is held: 3 of 5 is red, 5 of 5 and 7 of 5 use the default material.
  _counterText->SetMaterial(food.Held < food.Required ? _materialRed : _materialDefault);
  _counterText->SetText(LocalizationUtility::ToGroupedFraction(food.Held, food.Required));
  EngineEvents() += _okButton->OnClick.Subscribe(this, [this] { RunBubbleAction(Model()->ClickAction); });
  return BaseUiElement::OnCreateElement();
}

Task<> ResidentBubble::OnCreateElement() {
  _image->SetSprite(Model()->Data());
  EngineEvents() += _okButton->OnClick.Subscribe(this, [this] { RunBubbleAction(Model()->ClickAction); });
  return BaseUiElement::OnCreateElement();
}

}  // namespace Tidewell
