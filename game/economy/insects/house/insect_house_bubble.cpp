/*
 * Shows the house's insect count and its two tools, and passes taps on to the model.
 * OnCreateElement decides once which tools can be dragged, then runs Refresh at once and on
 * Stage::Frame, so the count, the price and the greying follow the model's functions while the
 * bubble is open. The bubble changes no game state itself: buying and collecting go through the
 * model's actions.
 */
#include "game/economy/insects/house/insect_house_bubble.h"

#include "base/text/format.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/method_call.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/insects/buy_insect_tooltip.h"
#include "game/economy/tools/tool_holder.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/button_target.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/images/grayscale_effect.h"

namespace Tidewell {

namespace {

// The sprite is set before the availability check, so a tool that cannot be used still shows its
// icon. Only its ToolHolder is destroyed, and with it the dragging.
void SetupInsectTool(Image& slot, const Ref<Sprite>& icon, ToolType type, bool isAvailable) {
  slot.SetSprite(icon);
  const auto holder = slot.Owner()->GetComponentInParent<ToolHolder>();
  if (!isAvailable) return holder->Destroy();
  holder->SetIconSprite(icon);
  holder->SetToolType(type);
}

}  // namespace

REGISTER_STORED(InsectHouseBubble);
REGISTER_METHOD(InsectHouseBubble, OnCollect);

Task<> InsectHouseBubble::OnCreateElement() {
  // Must come before SetupBuyTool, which destroys the ToolHolder the tooltip hangs on when the
  // house is full.
  if (CanBuy()) SetupTooltip();
  SetupBuyTool();
  SetupCollectTool();
  EngineEvents() += _buttonTarget->OnClick().Subscribe(this, &InsectHouseBubble::OnAddAnimal);
  EngineEvents() += Loop::On(Stage::Frame).Subscribe(this, &InsectHouseBubble::Refresh);
  Refresh();
  return BaseUiElement::OnCreateElement();
}

void InsectHouseBubble::SetupBuyTool() {
  SetupInsectTool(*_animalSlot, Model()->AnimalSlot, ToolType::InsectBuy, CanBuy());
}

void InsectHouseBubble::SetupCollectTool() {
  SetupInsectTool(*_collectSlot, Model()->CollectSlot, ToolType::InsectCollect, CanCollect());
}

void InsectHouseBubble::OnAddAnimal() {
  if (Model()->AddAction) Model()->AddAction();
}

void InsectHouseBubble::SetupTooltip() {
  const auto slot = _animalSlot->Owner()->GetComponentInParent<ToolHolder>();
  EngineEvents() += ShowWhileHoveredOrHeld<BuyInsectTooltipModel>(*slot, [&](BuyInsectTooltipModel& tooltip) {
    tooltip.TargetRectTransform = _animalSlot->GetRect();
    tooltip.TitleKey = Model()->InsectName;
    tooltip.GetCoinsCost = Model()->GetInsectCost;
    tooltip.GetIsMaximum = [] { return false; };
    // Compares the coin count with the price at the time of the call, as the price can change with
    // each insect bought.
    tooltip.GetCoinsAvailable = [cost = Model()->GetInsectCost] {
      return ConsumableUtility::GetConsumableCount(Global::Config::Consumable::GetCoinConfig()->Uid()) >= cost();
    };
  });
}

void InsectHouseBubble::Refresh() {
  _animalCount->SetText(Format("{0}/{1}", Model()->CurrentAnimalsCountFunc(), Model()->MaxAnimals));
  _buttonTarget->SetInteractable(CanBuy());
  // A house at 5/5 shows no price and its button is disabled; at 4/5 both are back.
  const bool buys = CanBuy() && Model()->GetInsectCost;
  if (_insectPriceTag) _insectPriceTag->SetActive(buys);
  if (buys && _insectPrice) _insectPrice->SetText(LocalizationUtility::ToGroupedString(Model()->GetInsectCost()));
  if (CanCollect())
    _collectSlotEffect->Hide();
  else
    _collectSlotEffect->Show();
}

void InsectHouseBubble::OnCollect() {
  if (Model()->CollectAction) Model()->CollectAction();
}

}  // namespace Tidewell
