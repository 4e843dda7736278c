/*
 * Draws one cell of a factory's queue and connects its buttons for whichever state the model
 * names. A model update leads to UpdateState, which compares a snapshot of the model with the one
 * in _shown and, when they differ, resets the cell and dresses it for the new state. The running
 * and buying states also wait for booster look-ups; these carry a token from _lookUps, which Reset
 * renews, so that an answer meant for an older look is dropped. Presses end in callbacks of the
 * shared FactoryBubbleModel, and the cell itself changes no contract.
 */
#include "game/economy/factories/bubble/factory_bubble_slot.h"

#include "base/text/format.h"
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/timers/timer.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/interface/use_booster_button.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/pivots/pivot.h"
#include "game/profile/items/contract.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/popups/confirmations/confirm_button.h"
#include "game/ui/targets/mark_target.h"
#include "game/ui/targets/text_target.h"

namespace Tidewell {

// The first drawing waits for the base element. As _shown is still empty then, the comparison in
// UpdateState fails and the cell is drawn whatever the model holds.
Task<> FactoryBubbleSlot::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  UpdateState().Forget();
}

Task<> FactoryBubbleSlot::OnDestroyElement() {
  _lookUps.CancelAndRenew();
  _whileShown.Clear();
  // An empty _shown makes OnModelUpdated ignore updates until the element is created again, and
  // makes the next UpdateState draw even an unchanged model.
  _shown.reset();
  SpeedUpButton->ClearOnPressed();
  BuySlotButton->ClearOnPressed();
  for (const auto& booster : {_useBoosterButton, _useSpeedupBoosterButton}) booster->ClearOnUse();
  return {};
}

void FactoryBubbleSlot::OnModelUpdated() {
  if (_shown) UpdateState().Forget();
}

// Redrawing for nothing would disarm a button that waits for its second press.
Task<> FactoryBubbleSlot::UpdateState() {
  // The record is not compared, so a new copy of it from GetContractInfos redraws nothing by
  // itself.
  const Shown wanted{Model()->State, Model()->Entry.Config, Model()->Entry.Countdown, Model()->SlotsOwned};
  // The new snapshot is stored before the comparison is judged, because RefreshCountdown and
  // SpeedUpPrice read _shown during the drawing that follows.
  if (std::exchange(_shown, wanted) == wanted) return {};

  Reset();
  switch (wanted.State) {
    case FactoryBubbleSlotState::Empty:
      Complete->Owner()->SetActive(true);
      return {};
    case FactoryBubbleSlotState::Waiting:
      ShowProduct(_waitingTextKey);
      return {};
    case FactoryBubbleSlotState::Completed:
      ShowProduct(_contractCompleteTextKey);
      // The button is optional in the layout, and without a CollectSlot callback it stays hidden
      // rather than take taps that lead nowhere.
      if (_collectButton && Model()->Factory && Model()->Factory->CollectSlot) {
        _collectButton->Owner()->SetActive(true);
        // The uid is read at the tap. When one finished product gives way to another of the same
        // config, the look is equal and this subscription stays, but the tap must take the new
        // record.
        _whileShown += _collectButton->OnClick.Subscribe(
            this, [this] { Model()->Factory->CollectSlot(Model()->Entry.Record->Uid()); });
      }
      return {};
    case FactoryBubbleSlotState::Process:
      // Reset has just renewed the source, so the token must be taken after it; an earlier one
      // would already be cancelled.
      return SetProcessState(_lookUps.Token());
    case FactoryBubbleSlotState::Buy:
      return SetBuyState(_lookUps.Token());
  }
  // A state that no one taught the slot: it keeps the bare look, with nothing to press.
  Log::Error(Format("{0}: Not found state handler: {1}", "FactoryBubbleSlot", static_cast<int>(wanted.State)));
  return {};
}

// Brings the cell to its bare look: look-ups cancelled, subscriptions dropped, buttons disarmed
// and parts hidden. Each state then switches on just what it needs, so a part added to the cell
// has to be hidden here too.
void FactoryBubbleSlot::Reset() {
  _lookUps.CancelAndRenew();
  _whileShown.Clear();
  for (const auto& button : {SpeedUpButton, BuySlotButton}) {
    button->Reload();
    button->ClearOnPressed();
    button->IsAutoConfirmed = nullptr;
  }
  for (const auto& booster : {_useBoosterButton, _useSpeedupBoosterButton}) booster->ClearOnUse();
  for (const auto& part :
       {Icon->Owner(), TimeCounter->Owner(), Complete->Owner(), SpeedUpButton->Owner(), BuySlotButton->Owner(),
        _useBoosterButton->Owner(), _useSpeedupBoosterButton->Owner(), _buySlotFree})
    part->SetActive(false);
  if (_collectButton) _collectButton->Owner()->SetActive(false);
}

// A slot whose config was not found has no reward and shows its text without an icon. An empty key
// leaves the text blank, for RefreshCountdown to fill.
void FactoryBubbleSlot::ShowProduct(const std::string& textKey) const {
  const auto& reward = Model()->Entry.Reward;
  if (reward) Icon->SetSprite(reward->GetItemConsumableConfig()->Icon());
  Icon->Owner()->SetActive(reward != nullptr);
  TimeCounter->Owner()->SetActive(true);
  TimeCounter->SetText(textKey.empty() ? "" : LocalizationUtility::Localize(textKey));
}

Task<> FactoryBubbleSlot::SetProcessState(CancellationToken token) {
  // Held by value, since an update that leaves the look unchanged can replace the model's entry
  // while this task is waiting.
  const FactoryQueueEntry entry = Model()->Entry;
  const Ref<FactoryBubbleModel> factory = Model()->Factory;
  ShowProduct({});
  _markTarget->AddMark(entry.Record->Id);
  // Without a timer or a config neither time left nor price can be worked out, so the cell stays
  // at the product's icon.
  if (!entry.Countdown || !entry.Config) co_return;
  _whileShown += entry.Countdown->TickEvent.Subscribe(this, &FactoryBubbleSlot::RefreshCountdown);
  // Fills the counters at once instead of leaving them blank until the next tick.
  RefreshCountdown();

  _speedUpConfirmed = co_await factory->GetSpeedUpConfirmed(entry.Record->Id).WithToken(token);
  const auto boosters = co_await SafeAwait(GetConsumableBoostersCommand{factory->SpeedUpBoosterUid}.Execute(), token);
  if (!boosters) co_return;
  // At a price of zero the diamond button is offered even to a player who holds boosters, so that
  // none is spent on what is free.
  if (!boosters->Has() || SpeedUpPrice() == 0) co_return OfferSpeedUpForDiamonds();

  _useSpeedupBoosterButton->Owner()->SetActive(true);
  _useSpeedupBoosterButton->Set(boosters->Config, boosters->Count);
  // A booster is spent on the second tap: the first says what it does.
  _useSpeedupBoosterButton->SetOnUse(Bind(this, [this] { RequestSpeedUp(true); }));
}

void FactoryBubbleSlot::OfferSpeedUpForDiamonds() {
  _useSpeedupBoosterButton->Owner()->SetActive(false);
  SpeedUpButton->Owner()->SetActive(true);
  SpeedUpButton->OnPressed = Bind(this, [this] { RequestSpeedUp(false); });
  // Asked again at each use, as the price falls with time: at 1 a second press is needed unless
  // this product was confirmed before, at 0 it is not.
  SpeedUpButton->IsAutoConfirmed = Bind(this, [this] { return _speedUpConfirmed || SpeedUpPrice() < 1; });
}

void FactoryBubbleSlot::RequestSpeedUp(bool withBooster) const {
  Model()->Factory->QueueSlotSpeedUp(Model()->Entry.Record->Uid(), withBooster);
}

// Reads the timer and config out of _shown, so it may run only while both are set. Its
// subscription sits in _whileShown and ends with the look.
void FactoryBubbleSlot::RefreshCountdown() {
  TimeCounter->SetText(LocalizationUtility::Durations().ToTimeStringLocalized(_shown->Countdown->TimeLeft()));
  CostCounter->SetText(LocalizationUtility::ToGroupedString(SpeedUpPrice()));

  // OfferSpeedUpForDiamonds hides the booster button, so the swap is made once and later ticks
  // skip it.
  const bool wouldWasteBooster = SpeedUpPrice() == 0 && _useSpeedupBoosterButton->Owner()->IsActiveSelf();
  if (wouldWasteBooster) OfferSpeedUpForDiamonds();
}

// Needs a snapshot with both config and timer. A negative cost counts as 0.
int FactoryBubbleSlot::SpeedUpPrice() const {
  const Shown& shown = _shown.value();
  return std::max(0, shown.Config->TimeCostsConfig->GetCost(shown.Countdown->TimeLeft()));
}

// Offers one way to buy: a plain button when the price is below 1, otherwise a booster if the
// player has one, and diamonds if not. The price is read before the wait; a slot gained meanwhile
// changes SlotsOwned, which starts the drawing over with a new price.
Task<> FactoryBubbleSlot::SetBuyState(CancellationToken token) {
  const Ref<FactoryBubbleModel> factory = Model()->Factory;
  const int price = factory->BuyQueueSlotCost();
  if (price < 1) {
    _buySlotFree->SetActive(true);
    _whileShown += _buySlotFreeButton->OnClick.Subscribe(factory->BuyQueueSlot);
    co_return;
  }

  const HeldBoosters boosters =
      co_await GetConsumableBoostersCommand{factory->BuySlotBoosterUid}.Execute().WithToken(token);
  if (boosters.Has()) {
    _useBoosterButton->Owner()->SetActive(true);
    _useBoosterButton->Set(boosters.Config, boosters.Count);
    _useBoosterButton->SetOnUse(factory->BuySlotWithBooster);
  } else {
    BuySlotButton->Owner()->SetActive(true);
    BuySlotButton->OnPressed = factory->BuyQueueSlot;
    BuySlotCostCounter->SetText(LocalizationUtility::ToGroupedString(price));
  }
}

REGISTER_STORED(FactoryBubbleSlot);

}  // namespace Tidewell
