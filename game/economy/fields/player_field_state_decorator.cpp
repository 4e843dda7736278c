/*
 * Draws the crop of a field's first contract from local data: Enter resolves the view, the
 * contract and its crop config, then picks the ripe or the growing picture. While the crop grows,
 * a frame subscription passes each frame on to the view until the time left reaches zero, then
 * switches once to the ripe picture. Each early return in Enter comes before that subscription, so
 * OnFrame runs with the contract, time service and view already set.
 */
#include "game/economy/fields/player_field_state_decorator.h"

#include "game/core/application/application_utility.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/fields/field_state_config.h"
#include "game/economy/fields/field_view.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_utility.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/states/state.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"

namespace Tidewell {

REGISTER_STORED(PlayerFieldStateDecoratorConfig);

Task<> PlayerFieldStateDecorator::Enter() {
  co_await BasePlayerStateDecorator::Enter();
  _timeManager = Session::Service::Get<ITimeService>();
  _view = As<FieldView>(View());
  if (!_view) co_return Log::Error("PlayerFieldStateDecorator invalid view");

  const auto& contracts = Parent()->Model()->Contracts();
  _contract = contracts.empty() ? nullptr : contracts.front();
  if (!_contract || _contract->Id.empty()) co_return;

  const auto stateConfig = As<FieldStateConfig>(GetRawSate()->GetBaseConfig());
  if (!stateConfig) co_return Log::Error("PlayerFieldStateDecorator invalid state");
  const auto configs = co_await ContractUtility::LoadConfigs(stateConfig->ContractConfigReferences());
  // Loading the configs suspends this method, and the view may have been destroyed by the time it
  // resumes.
  if (!Alive(_view)) co_return;

  const auto config = std::ranges::find_if(configs, [&](const auto& each) { return each->Uid() == _contract->Id; });
  if (config == configs.end()) co_return Log::Error("PlayerFieldStateDecorator cannot find contract config");
  if ((*config)->CostConsumableInfos.empty()) co_return Log::Error("PlayerFieldStateDecorator Not found cost config");
  const auto crop = As<CropConsumableConfig>((*config)->CostConsumableInfos.front().ItemConsumableConfig);
  if (!crop)
    co_return Log::Error(
        "PlayerFieldStateDecorator costConsumableInfos.ItemConsumableConfig not are CropConsumableConfig");

  // A contract counts as ripe either by its own flag or because its timestamp has passed.
  _isContractComplete = _contract->IsCompleted();
  _skinNames = crop->SkinNames;
  if (_isContractComplete || TimeToReady() == TimeSpan())
    _view->SetupCropCompleteAnimation(_skinNames);
  else
    _view->SetupCropProgressAnimation((*config)->Duration(), Bind(this, &PlayerFieldStateDecorator::TimeToReady),
                                      _skinNames);
  _frame = ApplicationUtility::FrameEvent().Subscribe(this, &PlayerFieldStateDecorator::OnFrame);
}

void PlayerFieldStateDecorator::Exit() {
  _frame.Reset();
  BasePlayerStateDecorator::Exit();
}

// Clamped at zero, so callers can compare with an empty TimeSpan: 20 seconds before the timestamp
// gives 20 seconds, 10 seconds after it gives zero, not minus 10.
TimeSpan PlayerFieldStateDecorator::TimeToReady() const {
  const TimeSpan left = _contract->Timestamp() - _timeManager->Now();
  return left > TimeSpan() ? left : TimeSpan();
}

void PlayerFieldStateDecorator::OnFrame() {
  if (!Alive(_view) || _isContractComplete) return;
  if (TimeToReady() != TimeSpan()) return _view->OnUpdate();
  // Set before the ripe picture is shown, so later frames return early and the animation is not
  // set up again.
  _isContractComplete = true;
  _view->SetupCropCompleteAnimation(_skinNames);
}

}  // namespace Tidewell
