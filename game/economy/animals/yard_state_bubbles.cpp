/*
 * Holds the part of YardState that deals with its two bubbles: the tools for adding, feeding and
 * collecting, and the speed-up of the animal nearest to ready. OnEnter builds both models once;
 * they mostly hold callbacks, so an open bubble asks the state for current counts, times and
 * prices. _contractConfig must be loaded before the models are built, while _contractPresenter is
 * made after them and may only be reached through callbacks. Actions that wait for a payment check
 * afterwards whether the yard is still entered.
 */
#include <algorithm>

#include "base/text/format.h"
#include "game/core/collections/random_picks.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/timers/timer.h"
#include "game/economy/animals/yard_state.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_timer_handler.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/speed_up/speed_up_memory.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "game/ui/bubbles/tools/yard_bubble.h"

namespace Tidewell {

Ref<BaseUiElementModel> YardState::CreateYardBubbleModel() {
  const auto model = NewBubbleModel<YardBubbleModel>(_view, PivotType::Top, Model()->Uid());
  // The hen, her feed and the basket are dragged or tapped onto the yard: what comes by itself waits while the player
  // works with them, and no longer once he has let the bubble be.
  model->HoldsTools = true;
  // Null when the contract costs nothing; the feed count below then stays 0.
  const auto feed = GetCostItemConsumableConfig();
  model->MaxAnimals = Config().MaxAnimalsCount();
  model->GetAnimalsCount = Bind(this, [this] { return static_cast<int>(Model()->Contracts().size()); });
  model->GetCompletedContracts = Bind(this, [this] { return GetContracts(true); });
  model->GetContracts = Bind(this, [this] { return GetContracts(false); });
  model->GetFeedCount = [feed] { return feed ? ConsumableUtility::GetConsumableCount(feed->Uid()) : 0; };
  model->AnimalSlot = Config().AnimalSlotSprite();
  model->FeedSlot = Config().FeedSlotSprite();
  model->CollectSlot = Config().CollectSlotSprite();
  model->AnimalToolType = Config().AnimalToolType();
  model->FeedToolType = Config().FeedToolType();
  model->CollectToolType = Config().CollectToolType();
  // Feeding goes through FeedFromBubble, which also puts the bubbles in order afterwards; the
  // other two actions go straight to the state.
  model->FeedAction = Bind(this, &YardState::FeedFromBubble);
  model->CollectAction = Bind(this, &YardState::OnCollectAnimalClick);
  model->AddAction = Bind(this, &YardState::OnAddAnimalClick);
  model->ConsumableConfig = feed;
  model->GetAnimalCost = Bind(this, &YardState::GetAnimalCost);
  model->AnimalKey = Config().AnimalKey();
  model->BuffBoosterKind = BoosterUtility::GetTemporaryBoosterKind(*Parent());
  return model;
}

Ref<BaseUiElementModel> YardState::CreateProgressBubbleModel() {
  const auto model = NewBubbleModel<SpeedUpTimeBubbleModel>(_view, PivotType::Bottom);
  model->TimeToFinish = Bind(this, &YardState::GetTimeToReady);
  // This is the duration with a running booster applied. Finding the booster takes a wait, hence
  // the asynchronous callback.
  model->TotalTimeAsync = Bind(this, &YardState::GetTotalPoints);
  model->SpeedUpCost = Bind(this, &YardState::GetSpeedUpCost);
  model->SpeedUpAction = Bind(this, &YardState::CompleteSpeedUp);
  // The config is captured itself, so the title needs nothing from the state.
  model->GetTitleLocalizationKey = [config = _contractConfig] {
    return config->GetMainReward()->GetItemConsumableConfig()->GetNameDescriptionKey();
  };
  // Asked anew each time, because the soonest animal changes as others are fed or finish. Null
  // when none is producing.
  model->Timer = Bind(this, [this] {
    const auto soonest = GetReadyContractTimerHandler();
    return soonest ? soonest->GetTimer() : nullptr;
  });
  model->BoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent());
  // The capture copies BoosterUid at this point, so it has to be set on the model before. A yard
  // without animals passes an empty contract id.
  model->GetConfirmed = Bind(this, [this, boosterUid = model->BoosterUid] {
    const auto& contracts = Model()->Contracts();
    return SpeedUpMemory::Of<YardState>().IsConfirmed(boosterUid, contracts.empty() ? "" : contracts.front()->Id);
  });
  return model;
}

// The yard's bubble stays open where it stands, its slots under the player's finger, and the speed-up bubble joins it
// once an animal eats. One that closed meanwhile, as for a purchase of feed, opens again.
Task<> YardState::FeedFromBubble(std::optional<int> contractUid) {
  // Read before the feeding, which changes the answer: once the only hungry animal has eaten, none
  // is hungry, and the bubbles would close although the feeding went well.
  const bool isAnyHungry = FindAnimal(AnimalState::Hungry, contractUid) != nullptr;
  // A cancelled payment leaves through this wait as an exception, so the bubbles are then not
  // touched below.
  co_await OnFeedAnimalClick(contractUid);
  // With nobody to feed, the tap closes the bubbles.
  if (!isAnyHungry || !IsEntered()) co_return HideBubbles();
  if (!_yardBubblePresenter->IsVisible()) {
    // The speed-up bubble may still be open alone; both are closed so that ShowBubbles starts them
    // together.
    HideBubbles();
    co_return ShowBubbles();
  }
  if (GetReadyContractTimerHandler() && !_progressBubblePresenter->IsVisible()) _progressBubblePresenter->ShowTarget();
}

void YardState::ShowBubbles() {
  PlaySound(GetRandomItem(Config().TapClips()));
  _yardBubblePresenter->ShowTarget();
  // The speed-up bubble has something to show only while an animal is producing.
  if (GetReadyContractTimerHandler()) _progressBubblePresenter->ShowTarget();
}

void YardState::HideBubbles() { HideAll(_yardBubblePresenter, _progressBubblePresenter); }

// Those that are ready, or else those that are hungry.
int YardState::GetContracts(bool completed) const {
  // An animal that is producing falls in neither count: with one hungry, one producing and one
  // ready, both calls give 1.
  return static_cast<int>(std::ranges::count_if(Model()->Contracts(), [&](const Ref<Contract>& contract) {
    return completed ? contract->IsCompleted() : contract->IsEmpty();
  }));
}

Ref<ContractTimerHandler> YardState::GetReadyContractTimerHandler() const {
  // Outside an entered yard there is no contract presenter, and a bubble's callback may still ask.
  // Callers have to take null as "nothing is producing".
  return IsEntered() ? _contractPresenter->GetMinContractTimer() : nullptr;
}

TimeSpan YardState::GetTimeToReady() const {
  const auto soonest = GetReadyContractTimerHandler();
  // Zero stands for no running animal, so the bubble and the price need no case of their own.
  return soonest ? soonest->GetTimer()->TimeLeft() : TimeSpan();
}

// The price follows the time left at the moment of the call, so it is worked out again for each
// display and for the charge.
int YardState::GetSpeedUpCost() const { return _contractConfig->TimeCostsConfig->GetCost(GetTimeToReady()); }

Task<> YardState::CompleteSpeedUp() {
  // Held until this coroutine ends, so a second press during the payment returns at once and is
  // not charged.
  const auto speedingUp = _speedingUp.TryHold();
  if (!speedingUp) co_return;
  // A bubble can still be pressed while it closes; with no animal on the way, nothing is charged.
  const auto soonest = GetReadyContractTimerHandler();
  if (!soonest) co_return;
  // The price is that of the animal nearest to ready, which may get there by itself while the player is in the bank.
  const Ref<Contract> contract = soonest->GetContract();
  try {
    // The last argument lets the command ask whether the speed-up still makes sense: the yard is
    // entered and this very animal is still producing. The contract is captured, since the soonest
    // one may be another by then.
    co_await ChargeSpeedUpCommand{Global::Config::Consumable::GetDiamondConfig()->Uid(),
                                  GetSpeedUpCost(),
                                  BoosterUtility::GetConsumableBoosterUid(*Parent()),
                                  "speedup",
                                  Model()->Uid(),
                                  Bind(this, [this, contract] { return IsEntered() && contract->IsProcessing(); })}
        .Execute();

    // Reached only when the charge went through, as a refusal or failure throws past these lines.
    SpeedUpMemory::Of<YardState>().RememberSpeedUp();
    SendProductionEvent(ProductionEventType::SpeedUp);
    _contractPresenter->CompleteContract(contract);
    Message::Other::Event::Publish("TownEvent.SPEED_UP");
    // Not waited for, so the speed-up counts as done, and another may begin, before the next item
    // is selected.
    SelectNextSpeedUpLocationItemCommand<YardState>{contract->Id, Parent()}.Execute().Forget();
  } catch (const CancelledError&) {
    // A player who does not pay is no error, so this ends quietly and unlogged.
    co_return;
  } catch (const std::exception& error) {
    // Logged and not thrown on: whoever waits for the speed-up sees it end normally, with the
    // failure only in the log.
    Log::Error(Format("{0} OnSpeedUpOrder: {1}", "YardState", error.what()));
  }
}

}  // namespace Tidewell
