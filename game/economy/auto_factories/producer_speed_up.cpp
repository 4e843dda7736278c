#include <algorithm>

#include "base/text/format.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/timers/timer.h"
#include "game/economy/auto_factories/producer_state.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_timer_handler.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"

namespace Tidewell {

void ProducerState::OfferSpeedUp(SpeedUpTimeBubbleModel& model) {
  model.BoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent());
  model.SpeedUpCost = Bind(this, &ProducerState::GetSpeedUpCost);
  model.SpeedUpAction = Bind(this, &ProducerState::CompleteSpeedUp);
  model.GetConfirmed = Bind(this, &ProducerState::SpeedUpConfirmed);
}

Ref<Timer> ProducerState::GetContractTimer() const {
  const auto soonest = IsEntered() ? _contractPresenter->GetMinContractTimer() : nullptr;
  return soonest ? soonest->GetTimer() : nullptr;
}

int ProducerState::GetSpeedUpCost() const {
  if (const auto timer = GetContractTimer())
    return std::max(0, _contractConfig->TimeCostsConfig->GetCost(timer->TimeLeft()));
  LogMissingTimer();
  return 0;
}

Task<bool> ProducerState::SpeedUpConfirmed() {
  return LastSpeedUp().IsConfirmed(BoosterUtility::GetConsumableBoosterUid(*Parent()), _contractConfig->Uid());
}

Task<> ProducerState::CompleteSpeedUp() {
  // A bubble can still be pressed while it closes; with nothing to finish, nothing is charged.
  if (!HasRunningContract()) co_return;
  const auto speedingUp = _speedingUp.TryHold();
  if (!speedingUp) co_return;
  // The price is that of the soonest product, which may be done by itself while the player is in the bank for the
  // diamonds: then nothing is charged, and the next is not finished in its place.
  const Ref<Timer> soonest = GetContractTimer();
  try {
    co_await ChargeSpeedUpCommand{Global::Config::Consumable::GetDiamondConfig()->Uid(),
                                  GetSpeedUpCost(),
                                  BoosterUtility::GetConsumableBoosterUid(*Parent()),
                                  Global::Analytics::ChangeResourceReasons::SPEEDUP,
                                  Model()->Uid(),
                                  Bind(this, [this, soonest] { return GetContractTimer() == soonest; })}
        .Execute();
    LastSpeedUp().RememberSpeedUp();
    if (!HasRunningContract()) co_return LogMissingTimer();
    co_await OnSpedUp(CompleteSoonestContract());
  } catch (const CancelledError&) {
    co_return;
  } catch (const std::exception& error) {
    Log::Error(Format("{0} CompleteSpeedUp: {1}", TypeName(), error.what()));
  }
}

// Those that run after it move up by the time saved.
Ref<Contract> ProducerState::CompleteSoonestContract() {
  const Ref<ContractTimerHandler> soonest = _contractPresenter->GetMinContractTimer();
  const Ref<Contract> contract = soonest->GetContract();
  const TimeSpan saved = soonest->GetTimer()->TimeLeft();
  Announce(ProductionEventType::SpeedUp);

  for (const auto& other : auto(Model()->Contracts()))
    if (other->Uid() != contract->Uid() && other->Timestamp() - saved > DateTime::UnixEpoch())
      _contractPresenter->UpdateContractTimestamp(other, other->Timestamp() - saved);
  _contractPresenter->CompleteContract(contract);
  return contract;
}

void ProducerState::LogMissingTimer() const { Log::Error(Format("[{0}] Not found ready contract timer", TypeName())); }

}  // namespace Tidewell
