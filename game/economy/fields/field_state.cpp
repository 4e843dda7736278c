/*
 * Runs one field through planting, growth and harvest. Planting and speed-up act on the contract
 * presenter, whose events lead back to the handlers here; these take up the contract, store the
 * flash state and drive the view. TakeContract keeps the active contract, its config and its crop
 * in step, and a null crop makes the later steps stop. The player's actions are coroutines, so
 * they check the field again after waiting, for it may have been left or its crop may have ripened
 * meanwhile.
 */
#include "game/economy/fields/field_state.h"

#include <algorithm>

#include "base/text/format.h"
#include "game/core/application/application_utility.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/core/time/time_utility.h"
#include "game/core/timers/timer.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/tools/tool.h"
#include "game/location/input/interaction/perform_click_command.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/contracts/contract_utility.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/consumable_config_commands.h"
#include "game/ui/bubbles/speed_up/speed_up_memory.h"

namespace Tidewell {

namespace {

namespace FieldReasons = Global::Analytics::ChangeResourceReasons;

// Both flags must match on the same contract: true and false find a growing crop, false and true a
// ripe one, false and false an empty field. A model without contracts matches nothing.
bool HasContractThatIs(const ILocationItemModel& model, bool isProcessing, bool isComplete) {
  return std::ranges::any_of(model.Contracts(), [&](const Ref<Contract>& contract) {
    return contract->Processing == isProcessing && contract->Complete == isComplete;
  });
}

// Only the first cost entry counts. The result is null, after a logged error, when there is no
// entry or it is not a crop; TakeContract stores that null, which keeps growth and harvest off.
Ref<CropConsumableConfig> CropOf(const ContractConfig& config) {
  if (config.CostConsumableInfos.empty()) {
    Log::Error("[FieldState]: Not found cost config");
    return nullptr;
  }
  const auto crop = As<CropConsumableConfig>(config.CostConsumableInfos.front().ItemConsumableConfig);
  if (!crop) Log::Error("[FieldState]: costConsumableInfos.ItemConsumableConfig not are CropConsumableConfig");
  return crop;
}

}  // namespace

Task<> FieldState::OnPrepare() {
  co_await BaseState::OnPrepare();

  // Loaded before the field is entered, because OnEnter resumes a stored contract at once and
  // looks its config up in this list.
  _contractConfigs = co_await ContractUtility::LoadConfigs(Config().ContractConfigReferences());
  UpdateFlashState();
}

// The presenter and the life timer come before the bubbles, whose models take both as they are
// made. The timer is started through a local copy, since OnExit may clear the member during that
// very call.
Task<> FieldState::OnEnter() {
  CreateContractPresenter();
  if (Config().LifeTime() > 0s) CreateLifeTimer();
  CreateBubbles();
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &FieldState::ShowBubble);
  ResumeContract();

  // Last, for a field that wore out while the game was closed leaves this state inside the call.
  if (const Ref<Timer> timer = _timer) timer->Start();
  co_return;
}

// Growth is cut off first, so that no tick reaches the view while the rest comes down. Each member
// is emptied before its object is disposed or released, so code that runs during the disposal
// finds null.
void FieldState::OnExit() {
  _growth = {};
  _cropItemConsumableConfig = nullptr;
  _storageRequirement = nullptr;
  if (const auto presenter = std::exchange(_contractPresenter, nullptr)) presenter->Dispose();
  DisposeBubbles();
  if (const auto timer = std::exchange(_timer, nullptr)) timer->Release();
}

// A sickle harvests and a consumable plants, the latter only if a contract config carries the
// consumable's uid. A tool that fits neither case returns without the message. The message does
// not wait for the payment or the storage check.
void FieldState::ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>&, InteractionMask) {
  const Ref<IConsumableConfig>& crop = tool->GetConsumableConfig();
  if (tool->GetToolType() == ToolType::Sickle && CanHarvest())
    Harvest(OpenNext::No).Forget();
  else if (tool->GetToolType() == ToolType::Consumable && CanPlant() && crop && FindContractConfig(crop->Uid()))
    Plant(crop->Uid(), OpenNext::No).Forget();
  else
    return;
  Message::LocationItem::ToolApplied::Publish();
}

// Has to run before ResumeContract, which may ask the presenter for an empty contract: the
// handlers must be listening by then.
void FieldState::CreateContractPresenter() {
  _contractPresenter = New<ItemContractsTimePresenter>(Session::Service::Get<ITimeService>(), Parent());
  CompositeDisposable += _contractPresenter->ContractCreateEvent.Subscribe(this, &FieldState::TakeContract);
  CompositeDisposable += _contractPresenter->ContractProcessingEvent.Subscribe(this, &FieldState::OnContractProcessing);
  CompositeDisposable += _contractPresenter->ContractCompletedEvent.Subscribe(this, &FieldState::OnContractCompleted);
  CompositeDisposable += _contractPresenter->ContractEmptyEvent.Subscribe(this, &FieldState::OnContractEmpty);
}

// Picks up what the model has stored. A ripe crop goes the same way as one that ripens during
// play; a growing one shows its growth without the drop-down animation, which belongs to a fresh
// planting.
void FieldState::ResumeContract() {
  const Ref<Contract> contract = _contractPresenter->GetFirstOrDefaultContract();
  if (!contract) return _contractPresenter->CreateEmptyContract();
  if (contract->IsCompleted()) return OnContractCompleted(contract);

  TakeContract(contract);
  if (contract->IsProcessing() && _cropItemConsumableConfig) ShowGrowth();
}

void FieldState::TakeContract(const Ref<Contract>& contract) {
  _activeContract = contract;
  // Cleared first and set again only on the last line, so an empty contract or a missing config
  // leaves it null. Callers test this member to learn whether there is a crop to show.
  _cropItemConsumableConfig = nullptr;
  UpdateFlashState();
  if (contract->IsEmpty()) return;

  _activeContractConfig = FindContractConfig(contract->Id);
  if (!_activeContractConfig || _activeContractConfig->CostConsumableInfos.empty()) {
    _activeContractConfig = nullptr;
    return Log::Error("[FieldState]: not found contract by uid");
  }
  _storageRequirement = CreateStorageRequirement(_activeContractConfig->GetAttachmentContainer());
  _cropItemConsumableConfig = CropOf(*_activeContractConfig);
}

void FieldState::OnContractProcessing(const Ref<Contract>& contract) {
  TakeContract(contract);
  if (!_cropItemConsumableConfig) return;

  // Played for a contract that has just started; the costs are those of the config that
  // TakeContract found above.
  ShowDropDownAnimation(_activeContractConfig->CostConsumableInfos);
  HideBubbles();
  ShowGrowth();
}

// A stage lasts seconds at the least, so the crop follows its timer's ticks: a town of fields that asked at every
// frame spent most of the frame on them.
void FieldState::ShowGrowth() {
  // The view must have its time source before the ticks begin, for its OnUpdate does nothing
  // without one.
  _view->SetupCropProgressAnimation(Duration(), Bind(this, &FieldState::TimeToReady),
                                    _cropItemConsumableConfig->SkinNames);
  const Ref<Timer> timer = _contractPresenter->GetTimer(_activeContract);
  // With no timer for the contract, the view is updated at every frame instead. The subscription
  // may outlast the growth: once the view shows the ripe crop it has dropped its time source and
  // ignores further ticks.
  _growth = timer ? timer->TickEvent.Subscribe(_view, &FieldView::OnUpdate)
                  : ApplicationUtility::FrameEvent().Subscribe(_view, &FieldView::OnUpdate);
}

// Reached both from the presenter's event and from ResumeContract. The config is looked up by the
// contract's id, as the members may still describe what was there before.
void FieldState::OnContractCompleted(const Ref<Contract>& contract) {
  const auto config = FindContractConfig(contract->Id);
  if (!config) return Log::Error("[FieldState]: OnContractCompleted: cannot find contract config");

  Announce(ProductionEventType::Finished, config);
  TakeContract(contract);
  if (!_cropItemConsumableConfig) return;

  _view->SetupCropCompleteAnimation(_cropItemConsumableConfig->SkinNames);
  HideBubbles();
}

void FieldState::OnContractEmpty(const Ref<Contract>& contract) {
  TakeContract(contract);
  HideBubbles();
  // A field whose life ran out under a crop could not leave then, so it is asked again now that
  // the contract is empty.
  ExitIfWornOut();
}

void FieldState::UpdateFlashState() {
  const auto& contracts = Model()->Contracts();
  if (contracts.empty())
    Model()->SetFlashState(Config().FlashIdleStateId());
  else if (contracts.front()->IsProcessing())
    Model()->SetFlashState(Config().FlashWorkingStateId());
  else if (contracts.front()->IsCompleted())
    Model()->SetFlashState(Config().FlashCompletedStateId());
}

Ref<ContractConfig> FieldState::FindContractConfig(const std::string& uid) const {
  for (const auto& config : _contractConfigs)
    if (config->Uid() == uid) return config;
  return nullptr;
}

void FieldState::Announce(ProductionEventType type, const Ref<ContractConfig>& config) const {
  Message::Contract::ProductionEvent::Publish(type, Model(), config);
}

// Not while a payment is open: a second one would be taken for nothing.
bool FieldState::CanPlant() const {
  return !_paying.IsBusy() && std::ranges::none_of(Model()->Contracts(), [](const Ref<Contract>& contract) {
    return contract->Processing || contract->Complete;
  });
}

// The id is taken by value, so the coroutine owns it however long the payment lasts. Everything
// that can refuse the planting is checked before the coins are asked for. A payment that throws
// ends the coroutine before the contract is started.
Task<> FieldState::Plant(std::string contractId, OpenNext openNext) {
  HideBubbles();
  const auto config = FindContractConfig(contractId);
  // A crop's contract names the crop as its cost: one without it grows nothing the field could show.
  if (!config || config->CostConsumableInfos.empty())
    co_return Log::Error("[FieldState]: StartContractCommand invalid config " + contractId);
  if (!CanPlant()) co_return;

  // Held to the end of the coroutine, so that CanPlant refuses a second planting while this one is
  // being paid.
  const auto paying = _paying.TryHold();  // CanPlant has found it free.
  Announce(ProductionEventType::Start, config);
  co_await PayForSeeds(contractId);
  // The field may have been left during the payment, and then the presenter used below is null.
  if (!IsEntered()) co_return;

  // The end is an absolute time: a crop of 90 seconds sown at 12:00:00 is ready at 12:01:30.
  if (const auto contract = _contractPresenter->GetFirstOrDefaultContract())
    _contractPresenter->StartContract(contract, config, ITimeService::Now() + config->Duration());
  else
    Log::Error("[FieldState]: invalid contract");
  PlaySound(Config().ContractStartSound());
  // From a bubble the next empty field is opened, and if there is none, one that is still growing
  // and can be sped up.
  if (openNext == OpenNext::Yes && !OpenNextField(false, false)) OpenNextField(true, false);
}

// The crop is sown through this state's presenter, so the coins are taken only while the field is entered: one stored
// or worn out while the player buys them keeps them.
Task<> FieldState::PayForSeeds(std::string cropUid) {
  // A contract's uid is also the uid of its crop, so the contract id given to Plant loads the
  // consumable that holds the price.
  const auto crop =
      Cast<CropConsumableConfig>(co_await LoadConsumableConfigCommand<ItemConsumableConfig>(cropUid).Execute());
  co_await SpendConsumablesCommand{.Consumables = {{Global::Config::Consumable::GetCoinConfig(), crop->CropPrice()}},
                                   .SpendReason = FieldReasons::CROP_PLANTING,
                                   .SpendObjectName = Model()->Uid(),
                                   .StillWanted = WhileEntered()}
      .Execute();
}

// The presenter is null outside the entered state, so a late press or tool finds nothing to
// harvest.
bool FieldState::CanHarvest() const {
  return _contractPresenter && _activeContract && _activeContract->IsCompleted() && _cropItemConsumableConfig;
}

Task<> FieldState::Harvest(OpenNext openNext) {
  if (!CanHarvest()) co_return;
  const Task<bool> hasRoom = HasRoomFor(_storageRequirement);
  PlaySound(Config().CollectSound());
  // The storage check may take time, and the crop may be gone or the field left when it answers,
  // hence the second CanHarvest before anything is granted.
  if (!co_await hasRoom || !CanHarvest()) co_return;

  // Kept in a local, so that the last announcement names the harvested contract whatever the
  // presenter's events do to the member.
  const Ref<ContractConfig> config = _activeContractConfig;
  ProcessAttachments(config->GetAttachmentContainer(), FieldReasons::CROP_FINISHED,
                     {ConsumableChangeReasonType::CollectContract});
  _view->CollectCropAnimation();
  _contractPresenter->ReleaseContract(_activeContract, config, nullptr);
  Announce(ProductionEventType::Taken, config);
  // The series goes on with another ripe field; when none is left, an empty one is opened for
  // planting.
  if (openNext == OpenNext::Yes && !OpenNextField(false, true)) OpenNextField(false, false);
}

// Charges first and completes the contract afterwards. A second press during the charge finds the
// flag held and returns.
Task<> FieldState::SpeedUp() {
  // A bubble can still be pressed while it closes; with nothing growing, nothing is charged.
  if (!_activeContract || !_activeContract->IsProcessing()) co_return;
  const auto speedingUp = _speedingUp.TryHold();
  if (!speedingUp) co_return;
  // The crop may ripen by itself while the player is in the bank for the diamonds: then nothing is left to pay for.
  const auto stillGrowing =
      Bind(this, [this] { return IsEntered() && _activeContract && _activeContract->IsProcessing(); });
  try {
    // The cost is worked out here, before the wait, so the time that passes during the charge does
    // not alter it.
    co_await ChargeSpeedUpCommand{Global::Config::Consumable::GetDiamondConfig()->Uid(),
                                  SpeedUpCost(),
                                  BoosterUid(),
                                  FieldReasons::SPEEDUP,
                                  _activeContractConfig->Uid(),
                                  stillGrowing}
        .Execute();
    SpeedUpMemory::Of<FieldState>().RememberSpeedUp();
    // Asked once more after the charge: without a presenter or a growing crop there is nothing to
    // complete.
    if (_contractPresenter && _activeContract->IsProcessing()) FinishSpedUp();
  } catch (const CancelledError&) {
    // A cancelled charge is a normal end and is not logged, unlike the errors below.
    co_return;
  } catch (const std::exception& error) {
    Log::Error(Format("{0} OnSpeedUp: {1}", "FieldState", error.what()));
  }
}

// The config is kept in a local because completing the contract leads back to OnContractCompleted,
// which sets the member anew.
void FieldState::FinishSpedUp() {
  const Ref<ContractConfig> config = _activeContractConfig;
  Announce(ProductionEventType::SpeedUp, config);
  _contractPresenter->CompleteContract(_activeContract);
  Message::Contract::SpeedUpCompleted::Publish(Model(), config);
  Message::Other::Event::Publish("TownEvent.SPEED_UP");
  SelectNextSpeedUpLocationItemCommand<FieldState>{config->Uid(), Parent()}.Execute().Forget();
}

// Takes the first match in the provider's order, passing over this field and items whose active
// state is no field. False tells the caller to try its second choice.
bool FieldState::OpenNextField(bool isProcessing, bool isComplete) const {
  for (const auto& item : LocationItemsUtility::Provider()->GetLocationItems()) {
    const auto field = As<FieldState>(item->ActiveState());
    if (!field || field.Get() == this || !HasContractThatIs(*item->Model(), isProcessing, isComplete)) continue;

    if (field->View()->GetInputListener()) PerformClickCommand{field->View()}.Execute().Forget();
    return true;
  }
  return false;
}

void FieldState::CreateLifeTimer() {
  // The end is stored only once, so entering again does not lengthen the field's life: with 3600
  // seconds and a first entry at 10:00 it stays 11:00, even if the field is entered again at
  // 10:40. The timer below reads the stored value, so the command must have written it by then.
  if (IsZero(Model()->EndTime()))
    UpdateLocationItemEndTimeCommand{Parent(), ITimeService::Now() + Config().LifeTime()}.Execute().Forget();
  // Not started here, since completion may leave the state at once; OnEnter starts it when all
  // else is ready.
  _timer = Timer::Create(Model()->EndTime(), AutoStart::No);
  CompositeDisposable += _timer->CompletedEvent.Subscribe(this, [this] {
    _isWornOut = true;
    ExitIfWornOut();
  });
}

// The timer's word counts as well as the clock's: it ends a millisecond early.
void FieldState::ExitIfWornOut() {
  // An end time of zero means that no life is set. A crop in the ground holds the exit back until
  // its contract is empty.
  const DateTime end = Model()->EndTime();
  if (_activeContract && _activeContract->IsEmpty() && !IsZero(end) && (_isWornOut || ITimeService::Now() > end))
    InvokeExit(FieldStateConfigExitPoints::LifeTimeEnd);
}

}  // namespace Tidewell
