/*
 * Sets up three tools, each with a button to tap and a holder to drag, then keeps their state in
 * step with the yard. Buttons, sprites, tool types and tooltips are set once on creation. Refresh
 * runs once at the end of that and then on every frame, reading the counts through the model's
 * functions. The booster badge is filled on creation and cleared on hiding.
 */
#include "game/ui/bubbles/tools/yard_bubble.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/economy/boosters/interface/temporary_booster_badge.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/insects/buy_insect_tooltip.h"
#include "game/economy/tools/tool_holder.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_gestures.h"

namespace Tidewell {

REGISTER_STORED(YardBubble);

Task<> YardBubble::OnCreateElement() {
  SetUpButtons();
  SetUpTools();
  CreateAnimalTooltip();
  CreateFeedTooltip();
  if (_boosterBadge) _boosterBadge->Set(Model()->BuffBoosterKind).Forget();
  // Run once by hand so that the counts and the usable tools are right before the first frame
  // event arrives.
  Refresh();
  EngineEvents() += Loop::On(Stage::Frame).Subscribe(this, &YardBubble::Refresh);
  return BaseUiElement::OnCreateElement();
}

void YardBubble::OnHide() {
  if (_boosterBadge) _boosterBadge->Clear();
}

void YardBubble::SetUpButtons() {
  if (Model()->AddAction) EngineEvents() += _animalButton->OnClick.Subscribe(this, [this] { Model()->AddAction(); });
  // A tap passes no number to the model, and neither does one on the collect button.
  if (Model()->FeedAction)
    EngineEvents() += _feedButton->OnClick.Subscribe(this, [this] { Model()->FeedAction(std::nullopt); });
  if (Model()->CollectAction)
    EngineEvents() += _collectButton->OnClick.Subscribe(this, [this] { Model()->CollectAction(std::nullopt); });
}

void YardBubble::SetUpTools() {
  _animalToolHolder->SetIconSprite(Model()->AnimalSlot);
  _animalToolHolder->SetToolType(Model()->AnimalToolType);
  // Only the animal's holder has its interaction mask set here; feed and collect keep the one they
  // have.
  _animalToolHolder->SetInteractionMask(InteractionMask::Drop);

  _feedToolHolder->SetIconSprite(Model()->FeedSlot);
  _feedToolHolder->SetToolType(Model()->FeedToolType);
  _feedToolHolder->SetConsumableConfig(Model()->ConsumableConfig);
  // The feed's config must be set, as its Uid is read here without a check.
  _feedToolHolder->AddMark(Model()->ConsumableConfig->Uid());

  _collectToolHolder->SetIconSprite(Model()->CollectSlot);
  _collectToolHolder->SetToolType(Model()->CollectToolType);
}

void YardBubble::CreateAnimalTooltip() {
  EngineEvents() +=
      ShowWhileHoveredOrHeld<BuyInsectTooltipModel>(*_animalToolHolder, [&](BuyInsectTooltipModel& tooltip) {
        tooltip.TitleKey = Model()->AnimalKey;
        tooltip.GetCoinsCost = Model()->GetAnimalCost;
        // The model is captured instead of the bubble, so the count is current whenever the
        // tooltip asks. At 6 animals of 6 this is true.
        tooltip.GetIsMaximum = [yard = Model()] { return yard->GetAnimalsCount() >= yard->MaxAnimals; };
        // The cost function is copied and called at each question, so a changed price counts at
        // once. With 40 coins and a price of 50 the answer is false; an absent function counts as
        // a price of 0.
        tooltip.GetCoinsAvailable = [cost = Model()->GetAnimalCost] {
          const int coins = ConsumableUtility::GetConsumableCount(Global::Config::Consumable::GetCoinConfig()->Uid());
          return coins >= (cost ? cost() : 0);
        };
      });
}

void YardBubble::CreateFeedTooltip() {
  namespace Masks = Global::Localization::Masks;
  EngineEvents() += ShowWhileHeld<ConsumableTooltipModel>(*_feedToolHolder, [&](ConsumableTooltipModel& tooltip) {
    tooltip.Title = Masks::GetKey(Masks::CONSUMABLE_NAME, Model()->ConsumableConfig->Uid());
    tooltip.Description = Masks::GetKey(Masks::CONSUMABLE_DESCRIPTION, Model()->ConsumableConfig->Uid());
  });
}

void YardBubble::Refresh() {
  // Read once per refresh, so that the tools, the count and the price tag all agree on the same
  // number.
  const int animals = Model()->GetAnimalsCount();
  _animalToolHolder->SetInteractable(animals < Model()->MaxAnimals);
  // Feeding needs both an animal and a contract not yet completed: 3 animals with 0 such contracts
  // leave the tool shut.
  _feedToolHolder->SetInteractable(animals > 0 && Model()->GetContracts() > 0);
  _collectToolHolder->SetInteractable(Model()->GetCompletedContracts() > 0);
  _animalCount->SetText(LocalizationUtility::ToGroupedFraction(animals, Model()->MaxAnimals));
  _feedCount->SetText(LocalizationUtility::ToGroupedString(Model()->GetFeedCount()));
  // The price shows only while another animal fits and the model can name a cost. With 5 of 6 it
  // shows, with 6 of 6 it goes.
  const bool buys = animals < Model()->MaxAnimals && Model()->GetAnimalCost;
  if (_animalPriceTag) _animalPriceTag->SetActive(buys);
  // `buys` also guards the call, since GetAnimalCost may be absent. The tag and the text are each
  // optional on their own.
  if (buys && _animalPrice) _animalPrice->SetText(LocalizationUtility::ToGroupedString(Model()->GetAnimalCost()));
}

}  // namespace Tidewell
