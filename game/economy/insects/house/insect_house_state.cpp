/*
 * Runs an insect house from entry to exit: it keeps one contract going, sells insects and hands
 * out the finished product. Two counters matter: the stored one comes from the contract, while
 * _resource is what the player sees and catches up as insects land. OnPrepare loads the contract
 * config, and OnEnter then builds bubbles, contract, view and subscriptions in that order.
 * Collecting releases the contract and starts the same one again. Purchases wait for payment, so
 * they can outlast the state.
 */
#include "game/economy/insects/house/insect_house_state.h"

#include "base/text/text.h"
#include "game/core/global/global.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/economy/animals/animal_prices.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/insects/house/add_insect_command.h"
#include "game/economy/insects/i_insect_product_provider.h"
#include "game/economy/tools/tool.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_presenter.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

Task<> InsectHouseState::OnPrepare() {
  co_await BaseState::OnPrepare();
  // Bubbles, contract handling and the shown progress all dereference this config, so it has to be
  // loaded before OnEnter.
  _contractConfig = co_await Load<StepContractConfig>(Config().ContractConfigReference());
}

Task<> InsectHouseState::OnEnter() {
  CreateBubbles();
  InitializeContracts();
  _view->Initialize();
  // Gives the view one slot for each insect before any trip is handled. The progress follows,
  // since a full house clears those slots.
  _view->UpdateInsectsCount(Model()->Insects());
  ShowResource(StoredResource());
  SubscribeToMessages();
  TryShowPlantBubble();
  co_return;
}

void InsectHouseState::OnExit() {
  if (Alive(_view)) _view->Release();
  // Without a contract the stored counter reads 0 and nothing can be collected. A purchase still
  // waiting for its payment takes the null _contractsPresenter as the sign that the state was
  // left.
  _contract = nullptr;
  DisposeAll(_plantBubblePresenter, _progressBubblePresenter, _contractsPresenter, _insectHouseBubblePresenter,
             _remainBubblePresenter);
}

void InsectHouseState::ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>&, InteractionMask) {
  if (tool->GetToolType() == ToolType::InsectCollect) CollectContractCommand();
  // The purchase runs on by itself; the tool does not wait for the payment.
  if (tool->GetToolType() == ToolType::InsectBuy) BuyInsectCommand().Forget();
}

void InsectHouseState::InitializeContracts() {
  _contractsPresenter = New<ItemContractsPresenter>(Parent());
  // Subscribed before the empty contract is created below, so that OnContractCreate can store it
  // and start it.
  CompositeDisposable += _contractsPresenter->ContractCreateEvent.Subscribe(this, &InsectHouseState::OnContractCreate);
  CompositeDisposable +=
      _contractsPresenter->ContractProcessingEvent.Subscribe(this, &InsectHouseState::OnContractProcessing);
  // A contract kept from earlier may have filled up in the meantime, so it is checked right away
  // instead of at the next event.
  _contract = _contractsPresenter->GetFirstOrDefaultContract();
  if (_contract)
    OnContractProcessing();
  else
    _contractsPresenter->CreateEmptyContract();
}

void InsectHouseState::OnContractCreate(const Ref<Contract>& contract) {
  _contract = contract;
  _contractsPresenter->StartContract(contract, _contractConfig);
}

void InsectHouseState::OnContractProcessing() {
  // An emptied house is shown as empty at once. Any other stock waits for the landings.
  if (StoredResource() == 0) ShowResource(0);
  // With a Counter of 10, a stock of 9 goes on and 10 completes. A completed contract also counts
  // as a full house, so without IsProcessing it would be completed again.
  if (_contract->IsProcessing() && StoredResource() >= _contractConfig->Counter)
    _contractsPresenter->CompleteContract(_contract);
}

void InsectHouseState::SubscribeToMessages() {
  namespace Insect = Message::Insect;
  const uint32_t id = Model()->ItemId();
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &InsectHouseState::OnClick);
  CompositeDisposable += Insect::TakeOffFromHouse::SubscribeFor(id, this, [this] { OnTakeOff(); });
  CompositeDisposable += Insect::LandedToHouse::SubscribeFor(id, this, [this] { OnLanded(); });
  CompositeDisposable += Insect::SpeedUp::SubscribeFor(id, this, [this, id](const Insect::SpeedUp& speedUp) {
    // A speed-up is aimed at a house and a plant, so a matching id alone does not prove that this
    // is the house meant.
    if (speedUp.HouseId != id) return;
    // The insects still out no longer hold the counter back: the whole stock is shown now.
    _flyingInsects = 0;
    ShowResource(StoredResource());
  });
  CompositeDisposable += Insect::Bought::SubscribeFor(id, this, [this] { TryShowPlantBubble(); });
  // These three are not bound to an id, because any item that appears, goes or changes state may
  // be the plant this house needs.
  CompositeDisposable += Message::LocationItem::Created::Subscribe(this, &InsectHouseState::TryShowPlantBubble);
  CompositeDisposable += Message::LocationItem::Removed::Subscribe(this, &InsectHouseState::TryShowPlantBubble);
  CompositeDisposable += Message::LocationItem::State::Switched::Subscribe(this, &InsectHouseState::TryShowPlantBubble);
}

void InsectHouseState::OnTakeOff() {
  // Only the first insect out sets the shown counter, to one below the stored one: 5 stored gives
  // 4. Those that follow leave it alone, or they would undo landings already shown.
  if (_flyingInsects++ == 0) _resource = std::max<int64_t>(StoredResource() - 1, 0);
}

// What was collected while an insect was out is not brought again.
void InsectHouseState::OnLanded() {
  // Landings can still arrive after a speed-up has reset the count, which must not go below 0.
  _flyingInsects = std::max(_flyingInsects - 1, 0);
  // With 4 shown, 6 stored and two insects out, the first landing shows 5 and the last one 6.
  // After a collection the stored 0 caps the sum, so nothing reappears.
  ShowResource(_flyingInsects == 0 ? StoredResource() : std::min(_resource + 1, StoredResource()));
}

int64_t InsectHouseState::StoredResource() const { return _contract ? StockOfHouse(*_contract, *_contractConfig) : 0; }

void InsectHouseState::ShowResource(int64_t resource) {
  _resource = resource;
  // A stock of 3 with a Counter of 12 gives 0.25. The lower bound of 1 keeps a Counter of 0 from
  // dividing by zero.
  _view->ProgressUpdated(static_cast<float>(resource) / static_cast<float>(std::max(_contractConfig->Counter, 1)));
}

// The price depends on the insects in all houses with this Uid, this one included: houses with 3
// and 1 ask PriceOfNext for 4 owned.
int InsectHouseState::GetInsectCost() const {
  int64_t owned = 0;
  for (const auto& house : LocationItemsUtility::Provider()->TryGetLocationItems(Model()->Uid()))
    owned += house->Model()->Insects();
  return PriceOfNext(Config().InsectPrices(), owned);
}

// The house may be left while the player pays: the insect then goes into its record, or nothing is paid.
Task<> InsectHouseState::BuyInsectCommand() {
  // AddInsectCommand does not check the maximum, so it has to be checked here, before anything is
  // paid.
  if (Model()->Insects() >= Config().MaxInsect()) co_return;
  // Held until the coroutine ends. A second tap during the payment leaves here, so it can neither
  // pay twice nor get past the maximum check above.
  const auto buying = _buying.TryHold();
  if (!buying) co_return;

  const std::string typeName = EnumName(Config().GetInsectType());
  // Keeps the item alive over the waits below, for the insect that is added after the payment.
  const Ref<ILocationItem> item = Parent();
  co_await SpendConsumablesCommand{.Consumables = {{Global::Config::Consumable::GetCoinConfig(), GetInsectCost()}},
                                   .SpendReason = typeName,
                                   .SpendObjectName = Model()->Uid(),
                                   .StillWanted = WhileOnTheMap()}
      .Execute();
  HideBubbles();
  co_await AddInsectCommand{item}.Execute();

  // The view is updated only if the state is still entered; the messages below go out either way.
  if (_contractsPresenter) _view->UpdateInsectsCount(Model()->Insects());
  // InsectType::Bee gives "bee_bought".
  Message::Other::Event::Publish(ToLower(typeName) + "_bought");
  Message::LocationItem::AnimalAdded::Publish(Model(), typeName);
  Message::Insect::InsectOrPlantAdded::Publish(Config().GetInsectType());
}

bool InsectHouseState::CanCollect() const { return _contract && _contract->IsCompleted(); }

// The click sounds even when there is nothing to collect. The product is handed out in Collect,
// which the storage check calls.
void InsectHouseState::CollectContractCommand() {
  PlaySound(Config().ClickClip());
  if (!CanCollect()) return;
  CheckStorageFullness(_contractConfig->GetAttachmentContainer(), Bind(this, &InsectHouseState::Collect));
  Message::LocationItem::ToolApplied::Publish();
}

void InsectHouseState::Collect() {
  // Checked again, because the contract may have changed between the storage check and this call.
  if (!CanCollect()) return;
  PlaySound(Config().CollectClip());
  ProcessAttachments(_contractConfig->GetAttachmentContainer(), "production_finish");
  // Released first, then started anew as the same object, so _contract stays valid for the next
  // round.
  _contractsPresenter->ReleaseContract(_contract, _contractConfig);
  _contractsPresenter->StartContract(_contract, _contractConfig);
  // The house bubble settled its draggable tools when it opened, so it has to be opened again to
  // match the new round.
  HideBubbles();
}

Task<> InsectHouseState::OnSpeedUpAction() {
  // Taken before the wait, since the selection after it still needs the item.
  const auto item = Parent();
  co_await Session::Provider::Get<IInsectProductProvider>()->SpeedUpContract(
      item->ItemId(), _contractConfig, BoosterUtility::GetConsumableBoosterUid(*item));
  HideBubbles();
  SelectNearestLocationItemCommand{item}.Execute().Forget();
}

}  // namespace Tidewell
