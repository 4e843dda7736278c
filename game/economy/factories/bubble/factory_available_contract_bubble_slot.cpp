/*
 * Runs one product's slot: icon, stock counter, tool, tooltip and tap, drawn from the model and
 * from the product its reward names. Level and number of completions together decide whether it is
 * available, which RefreshAvailability turns into the grey effect and the tool's interactivity.
 * OnCreateElement sets the parts up before it subscribes. After that a stock message renews the
 * counter, and a model update the availability. A tap only hands the contract to the model's
 * callback, where the starting is decided.
 */
#include "game/economy/factories/bubble/factory_available_contract_bubble_slot.h"

#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/factories/bubble/contract_tooltip.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/economy/levels/level_lock.h"
#include "game/economy/tools/tool_holder.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_gestures.h"
#include "game/ui/widgets/buttons/timed_buttons.h"
#include "game/ui/widgets/images/grayscale_effect.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

// Static, so that the bubble can choose which contracts to show before any slot exists.
int FactoryAvailableContractBubbleSlot::GetCurrentLevel() {
  return Session::Provider::Get<IUserLevelProvider>()->LevelCount();
}

bool FactoryAvailableContractBubbleSlot::IsContractAvailableByLevel() const {
  return GetCurrentLevel() >= Product()->Level();
}

bool FactoryAvailableContractBubbleSlot::IsContractAvailableByCompletedCounter() const {
  const int limit = Model()->MaxCompletedCount;
  // Without a limit the counter is not asked at all. With a limit of 3, 2 completions leave the
  // slot available and 3 do not; a limit without a counter makes it unavailable.
  return limit == 0 || (Model()->CompletedCount && Model()->CompletedCount() < limit);
}

Ref<ItemConsumableConfig> FactoryAvailableContractBubbleSlot::Product() const {
  // The reward is not checked here. FactoryBubble leaves out contracts without a main reward, so
  // its slots have one.
  return Model()->RewardConfig->GetItemConsumableConfig();
}

void FactoryAvailableContractBubbleSlot::OnValidate() {
  BaseUiElement::OnValidate();
  // The other methods use the tool holder unchecked, so a slot set up without one is reported
  // here.
  if (!_toolHolder) Log::Error("Not found tool holder component");
}

Task<> FactoryAvailableContractBubbleSlot::OnCreateElement() {
  Owner()->SetName(Model()->Config->Uid());
  Icon->SetSprite(Product()->Icon());
  RefreshAvailability();
  // The first fill is done by hand, as the message below comes only with later changes.
  RefreshCounter();
  SetUpTooltip();
  SetUpTool();
  PopIn();

  EngineEvents() +=
      Message::Other::UpdateConsumables::Subscribe(this, &FactoryAvailableContractBubbleSlot::RefreshCounter);
  EngineEvents() += Button->OnClick.Subscribe(this, &FactoryAvailableContractBubbleSlot::OnTap);
  // This part is optional. Without it the slot works, but does not explain why it is unavailable.
  if (_pointerClickable)
    EngineEvents() +=
        _pointerClickable->PointerClickEvent.Subscribe(this, &FactoryAvailableContractBubbleSlot::ExplainIfUnavailable);
  return BaseUiElement::OnCreateElement();
}

Task<> FactoryAvailableContractBubbleSlot::OnDestroyElement() {
  // Ends a use of the tool that may still be going on, so that it does not outlast the slot.
  _toolHolder->StopToolUsing();
  _tooltip.Reset();
  return {};
}

void FactoryAvailableContractBubbleSlot::RefreshAvailability() const {
  _toolHolder->SetInteractable(IsContractAvailable());
  // The effect marks the unavailable state, so it is hidden when the contract can be started.
  IsContractAvailable() ? _effect->Hide() : _effect->Show();
}

void FactoryAvailableContractBubbleSlot::SetUpTool() const {
  // The tool stands for the product and acts on a drop only. Whether it reacts at all is set in
  // RefreshAvailability, not here.
  _toolHolder->SetToolType(ToolType::Consumable);
  _toolHolder->SetConsumableConfig(Product());
  _toolHolder->SetInteractionMask(InteractionMask::Drop);
  _toolHolder->SetWorkedInSeries(true);
  _toolHolder->AddMark(Product()->Uid());
}

void FactoryAvailableContractBubbleSlot::SetUpTooltip() {
  // A product that is unlocked but used up gets no tooltip; ExplainIfUnavailable tells of the
  // limit instead. One whose level is too high gets the lock's tooltip, whatever its completions.
  if (IsContractAvailableByLevel() && !IsContractAvailableByCompletedCounter()) return;
  const auto tooltip =
      IsContractAvailableByLevel() ? CreateContractTooltip() : LevelLock::CreateTooltip(*this, *Product());
  _tooltip = ShowWhileHoveredOrHeld(tooltip, *this);
}

Ref<BaseUiElementModel> FactoryAvailableContractBubbleSlot::CreateContractTooltip() {
  return TooltipBeside<ContractTooltipModel>(*this, [&](ContractTooltipModel& tooltip) {
    tooltip.TitleKey = Product()->GetNameDescriptionKey();
    tooltip.TitleAmount = Model()->RewardConfig->Count();
    tooltip.Duration = Model()->Config->GetDurationText();
    tooltip.ConsumableInStorage = Bind(this, &FactoryAvailableContractBubbleSlot::GetConsumableInStorage);
    tooltip.StorageIcon = Product()->StorageIcon();
    tooltip.Config = Model()->Config;
    tooltip.CompletedCount = Model()->CompletedCount;
    tooltip.MaxCompletedCount = Model()->MaxCompletedCount;
  });
}

int FactoryAvailableContractBubbleSlot::GetConsumableInStorage() const {
  // Stock in invisible storage is replaced by the count of the contract's visible reward: a
  // visible reward of 10 gives 10, and a missing one 0. Ordinary products, and contracts flagged
  // as having no visible reward, give the real stock.
  const bool isInvisible = Product()->GetStorageKind().Contains(Global::Config::Kind::InvisibleStorage());
  if (!isInvisible || Model()->Config->NoVisibleReward())
    return ConsumableUtility::GetConsumableCount(Product()->Uid());
  const auto visible = Model()->Config->GetVisibleReward();
  return visible ? visible->Count() : 0;
}

void FactoryAvailableContractBubbleSlot::RefreshCounter() const {
  const int count = ConsumableUtility::GetConsumableCount(Product()->Uid());
  // A stock of 0 is left blank, and so is any product that is not meant to show a counter in the
  // bubble.
  _counter->SetText(count != 0 && ConsumableUtility::IsShowCounterForBubble(*Product())
                        ? LocalizationUtility::ToGroupedString(count)
                        : "");
}

void FactoryAvailableContractBubbleSlot::PopIn() const {
  constexpr float Duration = 0.15f;
  // Starts at 60% of its size and grows to full once the model's delay is over. The bubble raises
  // that delay from slot to slot, so they pop in one after another: at a step of 0.05 the third
  // waits 0.1 seconds.
  Owner()->SetLocalScale(Vector3::One() * 0.6f);
  Tweens::Scale(Owner(), 1, Duration)->SetDelay(Model()->AnimationShowDelay)->SetEase(Easing::OutBack);
}

void FactoryAvailableContractBubbleSlot::OnTap() const {
  NoteWorkGoesOn();
  Model()->StartContractClick(Model()->Config);
}

void FactoryAvailableContractBubbleSlot::ExplainIfUnavailable() const {
  // The level is explained first, even if the completions are used up as well. The click is
  // subscribed whatever the availability, so an available slot has to return without a word.
  if (!IsContractAvailableByLevel()) return LevelLock::ShowFlyingText(*this, *Product());
  if (IsContractAvailableByCompletedCounter()) return;
  const Vector3 above = Owner()->Position() + Vector3{0, 1, 0};
  ShowUiFlyingTextCommand("factory_contract_action.max_contract_completed_count", above).Execute().Forget();
}

REGISTER_STORED(FactoryAvailableContractBubbleSlot);

}  // namespace Tidewell
