/*
 * Runs a map item that produces one contract at a time and has the explorer fetch the finished
 * product for a price. OnEnter sets up a progress bubble and a price bubble, and a tap goes to one
 * or the other by whether a contract is completed. A claim passes from OnBubbleClick to Claim,
 * which waits for the explorer's work, takes the payment and starts the view's collecting, whose
 * callback is Collect. Explode joins that path at the same callback, without explorer or payment.
 * Since a contract can go during a wait, it is looked up again after each one, while _blockClicks
 * keeps further taps out.
 */
#include "game/expeditions/items/destroyable_auto_factory_state.h"

#include "base/async/scope_guard.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/global.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/energy/spend_energy_command.h"
#include "game/expeditions/bubbles/expedition_bubbles.h"
#include "game/expeditions/interaction/select_next_resource_item_command.h"
#include "game/location/camera/focus_camera_command.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/tooltips/tooltip_utility.h"

namespace Tidewell {

REGISTER_STORED(DestroyableAutoFactoryStateConfig);

Ref<IState> DestroyableAutoFactoryStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  // The count is held at 0 or above before the cast, as -1 would turn into 4294967295 in a
  // uint32_t.
  PrepareResource(*model, static_cast<uint32_t>(std::max(0, _consumableInfo.Count)));
  return MakeState<DestroyableAutoFactoryState>(model, item);
}

std::vector<AssetUid> DestroyableAutoFactoryStateConfig::GetConfigAssets() const {
  return SetAssets({_removeClip, ContractConfigReference()});
}

bool DestroyableAutoFactoryState::CostsEnergy() const {
  const auto& consumable = Settings().ConsumableInfo().ItemConsumableConfig;
  const auto energy = Global::Config::Consumable::GetEnergyConfig();
  // Configs are matched by Uid. A price without a consumable, or a missing energy config, counts
  // as costing no energy, and then the item can't be selected automatically either.
  return consumable && energy && consumable->Uid() == energy->Uid();
}

bool DestroyableAutoFactoryState::CanSelect() const { return CostsEnergy(); }

bool DestroyableAutoFactoryState::IsReadyToExplode() const { return IsEntered() && GetCompletedContract(); }

bool DestroyableAutoFactoryState::TryGetExplosionEnergyRequirement(uint32_t& requirement) const {
  // The requirement is written in both cases: the whole configured price, not what is left of it
  // on the model, or 0 when the price is not energy.
  requirement = CostsEnergy() ? static_cast<uint32_t>(std::max(0, Settings().Resource())) : 0;
  return CostsEnergy();
}

Task<> DestroyableAutoFactoryState::OnEnter() {
  // Null when the current location is not a tiled one; the bubble then lists no neighbours and a
  // claim ends before any work.
  _locationLogicProvider = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  WatchContracts();
  CreateProgressBubble([key = ProductNameKey()] { return key; });
  CreateEnergyBubble();
  if (Model()->Contracts().empty()) _contractPresenter->CreateEmptyContract();
  // Asked only after the contract has been seen to, so an item entered with its contract already
  // completed goes straight to ready.
  GetCompletedContract() ? _view->TriggerReady() : _view->TriggerProduction();
  SetupReadyContractsView();
  ShowTimesToReady();
  co_return;
}

void DestroyableAutoFactoryState::OnExit() {
  // The field is emptied before the disposal, so a second exit finds null and disposes nothing.
  if (const auto presenter = std::exchange(_collectBubblePresenter, nullptr)) presenter->Dispose();
  _locationLogicProvider = nullptr;
  // Claim's guard leaves the flag alone once the state is no longer entered, so it has to be
  // cleared here.
  _blockClicks = false;
  ProducerState::OnExit();
}

void DestroyableAutoFactoryState::CreateEnergyBubble() {
  const auto model = New<ExpeditionDestroyableBubbleModel>();
  Anchor(*model, PivotType::Top);
  model->RootLocationItemUid.clear();
  // Read from the model at each call, so the bubble follows what is left of the price as it is
  // worked off.
  model->TotalConsumableCount = [item = Model()] { return GetResource(*item); };
  model->GetNeighborhoodItems = Bind(this, [this] {
    const Ref<ILocationItem> item = Parent();
    return item && _locationLogicProvider ? _locationLogicProvider->GetNeighborhoodItems(item)
                                          : std::vector<Ref<ILocationItem>>();
  });
  model->LocationItemModel = Model();
  if (const auto& consumable = Settings().ConsumableInfo().ItemConsumableConfig)
    model->ConsumableIcon = consumable->Icon();
  model->ClickAction = Bind(this, &DestroyableAutoFactoryState::OnBubbleClick);
  model->MiniBubbleClickAction = Bind(this, &DestroyableAutoFactoryState::OnMiniBubbleClick);
  model->IsHidable = [] { return true; };
  _collectBubblePresenter = New<ExpeditionEnergyBubblePresenter>(model);
}

void DestroyableAutoFactoryState::OnContractCreate(const Ref<Contract>& contract) {
  StartAfterTheLast(contract);
  SetupReadyContractsView();
  _view->TriggerProduction();
  Announce(ProductionEventType::Start);
  // Done last, so that whatever completion sets off comes after the production view and the
  // announced start.
  if (Settings().StartContractsCompleted()) _contractPresenter->CompleteContract(contract);
}

// Every claim ends here: the next one runs its whole time and costs the whole price again.
void DestroyableAutoFactoryState::OnContractEmpty(const Ref<Contract>& contract) {
  StartAfterTheLast(contract);
  // Lifts the block that a successful claim left on: taps stay shut through the collecting until
  // the contract has been emptied.
  _blockClicks = false;
  ResetResource();
}

// The price as the item was first given it, which a harder map scales as it is read.
void DestroyableAutoFactoryState::ResetResource() const {
  if (const Ref<ILocationItem> item = Parent())
    UpdateLocationItemResourceCommand{item, static_cast<uint32_t>(std::max(0, Settings().Resource()))}
        .Execute()
        .Forget();
}

void DestroyableAutoFactoryState::OnAllContractsCompleted() {
  Hide(_progressBubblePresenter);
  _view->TriggerReady();
}

// While the contract runs, a tap shows its progress. Once it is completed, the first tap opens the
// price bubble and a second one, with the bubble visible, counts as a tap on the bubble and starts
// the claim.
void DestroyableAutoFactoryState::OnClick() {
  if (!GetCompletedContract()) return Show(_progressBubblePresenter);
  if (_blockClicks) return;
  if (_collectBubblePresenter->IsVisible()) return OnBubbleClick();
  _collectBubblePresenter->ShowTarget(Bind(this, &DestroyableAutoFactoryState::OnEnergyBubbleShown));
}

// A tree by the edge of the screen brings its bubble into view, as an obstacle does; one that a tap opened is brought
// by the camera's own focus on such bubbles.
void DestroyableAutoFactoryState::OnEnergyBubbleShown(const Ref<IUiElementHandler>& handler) {
  if (IsEntered() && !handler->Model()->IsOpenedByTap && IsOutsideOfScreenBounds(handler))
    FocusCameraCommand{.Target = Parent()}.Execute().Forget();
}

void DestroyableAutoFactoryState::OnBubbleClick() {
  // Checked again here because the bubble can be tapped directly, without passing through OnClick.
  if (!GetCompletedContract() || _blockClicks) return;
  _collectBubblePresenter->HideTarget();
  SafeAwait(Claim(), Session::Token()).Forget();
}

void DestroyableAutoFactoryState::OnMiniBubbleClick(const Ref<ILocationItem>& neighbour) {
  _collectBubblePresenter->HideTarget();
  SelectNextResourceLocationItemCommand::SelectLocationItem(neighbour);
}

// Whatever way a claim ends without collecting, the item takes taps again.
Task<> DestroyableAutoFactoryState::Claim() {
  _blockClicks = true;
  bool collecting = false;
  // Keeps the state alive over the waits. It is declared before the guard and so released after
  // it, since the guard still reads and writes the state's fields.
  const Ref<DestroyableAutoFactoryState> held = this;
  const ScopeGuard unblock([&] {
    if (!collecting && IsEntered()) _blockClicks = false;
  });
  const auto character = _locationLogicProvider ? _locationLogicProvider->CharacterModule() : nullptr;
  if (!character) co_return;
  Task<bool> work = Task<bool>::FromResult(false);
  if (!character->StartTask(Model()->ItemId(), work)) co_return;
  // An empty result, from a wait that failed or was cut short, ends the claim just as false does,
  // and nothing has been paid by then.
  const std::optional<bool> done = co_await SafeAwait(work, Session::Token(), LogFailure::No);
  if (!done || !*done || !IsEntered()) co_return;

  // A blast may have collected it meanwhile; then there is nothing to pay for.
  if (!GetCompletedContract()) co_return;
  // Payment comes after the work, so work that is broken off costs nothing here.
  if (!co_await SafeAwait(SpendEnergyCommand{Parent(), View()}.Execute(), Session::Token(), LogFailure::No)) co_return;
  if (!IsEntered() || !GetCompletedContract()) co_return;
  // From here the guard leaves the block on, and it is for Collect, OnContractEmpty or OnExit to
  // lift it.
  collecting = true;
  _view->TriggerCollected(Bind(this, &DestroyableAutoFactoryState::Collect));
}

// From a claim or a blast: only a contract that is still completed is given.
void DestroyableAutoFactoryState::Collect() {
  const Ref<Contract> contract = IsEntered() ? GetCompletedContract() : nullptr;
  if (!contract) {
    // With no contract to release, this way out has to lift the block itself.
    _blockClicks = false;
    return;
  }
  Announce(ProductionEventType::Taken);
  ProcessAttachments(_contractConfig->GetAttachmentContainer(), Global::Analytics::ChangeResourceReasons::AUTOFACTORY);
  _contractPresenter->ReleaseContract(contract, _contractConfig, nullptr);
}

// A blast takes neither the explorer nor energy. If Collect has run before a claim's work is done,
// that claim finds no completed contract and ends unpaid.
void DestroyableAutoFactoryState::Explode() {
  if (!GetCompletedContract()) return;
  _collectBubblePresenter->HideTarget();
  // Puts back the full price, so a part already worked off does not carry over to the next
  // contract.
  ResetResource();
  _view->TriggerCollected(Bind(this, &DestroyableAutoFactoryState::Collect));
}

Task<> DestroyableAutoFactoryState::OnSpedUp(Ref<Contract>) {
  Hide(_progressBubblePresenter);
  if (!Settings().DisableSelectNext() && IsEntered()) SelectNearestLocationItemCommand{Parent()}.Execute().Forget();
  co_return;
}

}  // namespace Tidewell
