/*
 * Runs a factory's production queue, from payment for a product to handing over its rewards. A tap
 * on the factory collects the first finished product or opens the bubble, while a tap in the
 * bubble or a dropped tool starts a product. The contracts presenter keeps the slots and their
 * timers, and its events lead back to Refresh, which brings the view, the flash state and both
 * bubbles in line with the contracts. Paying and checking storage take time, so the commands look
 * at the factory and the contract again after each such wait. The presenters exist from OnEnter to
 * OnExit, which is why so much here depends on IsEntered.
 */
#include "game/economy/factories/factory_state.h"

#include "base/text/format.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/factories/ready/factory_ready_bubble.h"
#include "game/economy/tools/tool.h"
#include "game/location_items/contracts/contract_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/contracts/contract_utility.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/narrative/quests/quest_messages.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/config_commands.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

Task<> FactoryState::OnPrepare() {
  co_await BaseState::OnPrepare();
  // Loaded before OnEnter, because the bubble model copies this list when it is created and
  // ProductOf searches nothing else.
  _contractConfigs = co_await ContractUtility::LoadConfigs(Config().ContractConfigReferences());
  UpdateFlashState();
}

// The presenters come first: CreateMissingSlots adds slots through one of them and Refresh updates
// the others.
Task<> FactoryState::OnEnter() {
  CreatePresenters();
  CreateMissingSlots();
  Refresh();
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &FactoryState::OnClick);
  // Ends the memory of the last speed-up with the bubble, so that a reopened bubble asks for
  // confirmation again.
  CompositeDisposable += _factoryBubblePresenter->UiElementHidedEvent.Subscribe([] { ForgetLastSpeedUp(); });
  CompositeDisposable += Message::Quest::QuestsProviderLoadedMessage::Subscribe(this, &FactoryState::AnnounceCompleted);
  return {};
}

void FactoryState::OnExit() { DisposeAll(_contractPresenter, _factoryBubblePresenter, _factoryReadyBubblePresenter); }

void FactoryState::CreatePresenters() {
  _contractPresenter = New<ItemContractsTimePresenter>(Session::Service::Get<ITimeService>(), Parent());
  // These three events need no more than a redraw. Completion has a handler of its own, which
  // calls Refresh itself.
  for (auto* event : {&_contractPresenter->ContractCreateEvent, &_contractPresenter->ContractEmptyEvent,
                      &_contractPresenter->ContractProcessingEvent})
    CompositeDisposable += event->Subscribe(this, &FactoryState::Refresh);
  CompositeDisposable += _contractPresenter->ContractCompletedEvent.Subscribe(this, &FactoryState::OnContractCompleted);

  _factoryBubbleModel = CreateFactoryBubbleModel();
  _factoryBubblePresenter = New<BaseBubblePresenter>(_factoryBubbleModel);
  const auto ready = New<FactoryReadyBubbleModel>();
  ready->GetPivot = Bind(this, [this] { return _view->GetPivot(PivotType::Top); });
  ready->ItemModel = Model();
  // A tap on the ready bubble counts as a tap on the factory, with the same sound and the same
  // choice between collecting and opening.
  ready->OnClick = Bind(this, &FactoryState::OnClick);
  _factoryReadyBubblePresenter = New<PermanentPresenter>(ready);
}

// Gives the bubble its data and callbacks, so that it needs no knowledge of this class. Costs,
// counts and queue entries are functions, asked for anew when needed; the product list and the
// limits are copied once.
Ref<FactoryBubbleModel> FactoryState::CreateFactoryBubbleModel() {
  auto bubble = New<FactoryBubbleModel>();
  bubble->GetPivot = Bind(this, [this] { return _view->GetPivot(PivotType::Center); });
  bubble->GetContractsPivot = Bind(this, [this] { return _view->GetPivot(PivotType::Top); });
  bubble->FactoryUid = Model()->Uid();
  bubble->RootLocationItemUid = Parent()->Uid();
  bubble->ToolTarget = _view;
  bubble->ClickClip = Config().ClickClip();

  bubble->AvailableContracts = _contractConfigs;
  bubble->ContractStarted =
      Bind(this, [this](const Ref<ContractConfig>& product) { return TryStartContractCommand(product->Uid()); });
  bubble->HasFreeSlots = Bind(this, [this] { return FirstSlot(&Contract::IsEmpty) != nullptr; });
  bubble->GetCompletedCount = Bind(this, &FactoryState::GetCompletedContractsCount);
  bubble->GetMaxCompletedCount = Bind(this, &FactoryState::GetMaxCompletedContractsCount);

  bubble->GetContractInfos = Bind(this, &FactoryState::GetContractInfos);
  bubble->QueueSlotSpeedUp = Bind(this, &FactoryState::SpeedUpContractCommand);
  bubble->CollectSlot = Bind(this, [this](int recordUid) {
    PlaySound(Config().ClickClip());
    // False, because this tap comes from the open bubble, and full storage need not open it again.
    CollectContractCommand(recordUid, false).Forget();
  });
  bubble->GetSpeedUpConfirmed = Bind(this, &FactoryState::SpeedUpConfirmed);
  bubble->SpeedUpBoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent());

  // There is one price for each slot the queue can have, the default ones included, so the length
  // of the list is the largest queue.
  bubble->MaxQueueSlotCount = static_cast<int>(Config().AdditionalContractSlotsPrices().size());
  bubble->BuyQueueSlotCost = Bind(this, &FactoryState::GetSlotCost);
  bubble->BuyQueueSlot = Bind(this, &FactoryState::BuySlotCommand);
  bubble->BuySlotWithBooster = Bind(this, &FactoryState::BuySlotWithBooster);
  bubble->BuySlotBoosterUid = Config().BuySlotBoosterUid();
  return bubble;
}

// Tops the queue up to the default count. With a default of 3 and one stored slot it adds two;
// with four stored the difference is -1 and the loop does not run, so bought slots stay.
void FactoryState::CreateMissingSlots() {
  const int missing = Config().DefaultSlotsCount() - _contractPresenter->ContractsCount();
  for (int slot = 0; slot < missing; ++slot) _contractPresenter->CreateEmptyContract();
  // Slots just added should be empty, so finding none means that the model and the presenter
  // disagree.
  if (missing > 0 && !FirstSlot(&Contract::IsEmpty)) Log::Error("[FactoryState] Contracts aren't synchronized!");
}

// Something finished is taken before the bubble is offered. If storage has no room for it, the
// bubble opens after all.
void FactoryState::OnClick() {
  PlaySound(Config().ClickClip());
  if (const auto ready = FirstSlot(&Contract::IsCompleted))
    CollectContractCommand(ready->Uid(), true).Forget();
  else
    ShowBubble();
}

// Reacts to tools that are dropped and carry a consumable; the consumable's uid is used as the uid
// of the product to start.
void FactoryState::ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>&, InteractionMask) {
  if (HasFlag(tool->GetInteractionMask(), InteractionMask::Drop) && tool->GetConsumableConfig())
    TryStartContractCommand(tool->GetConsumableConfig()->Uid()).Forget();
}

// Redraws first, then announces the product if this factory still makes it.
void FactoryState::OnContractCompleted(const Ref<Contract>& contract) {
  Refresh();
  if (const auto product = ProductOf(contract->Id)) Publish(ProductionEventType::Finished, product);

  // Takes the first finished slot, which need not be the one just completed: an earlier product
  // may still lie there because storage was full.
  const auto ready = FirstSlot(&Contract::IsCompleted);
  if (ready && Config().AutoCollectWhenReady()) CollectContractCommand(ready->Uid(), false).Forget();
}

// For the quests that were not there yet when these were finished.
void FactoryState::AnnounceCompleted() const {
  // Loops over a copy, as a handler of the message may change the contracts.
  for (const auto& contract : auto(Model()->Contracts()))
    if (contract->IsCompleted()) Message::Contract::Completed::Publish(Model(), contract);
}

// The bubble's camera focus target brings it whole into view, clear of the screen's buttons, as every bubble that a
// tap opens is brought.
void FactoryState::ShowBubble() const { _factoryBubblePresenter->ShowTarget(); }

// May be called after a wait, as CountStart does, when the factory has been left and its
// presenters disposed; it then does nothing.
void FactoryState::Refresh() const {
  if (!IsEntered()) return;
  FirstSlot(&Contract::IsProcessing) ? _view->TriggerProducing() : _view->TriggerIdle();
  UpdateFlashState();
  _factoryBubblePresenter->UpdateTarget();

  // A factory that collects by itself has no use for the ready bubble, so its presenter is left
  // alone.
  if (Config().AutoCollectWhenReady()) return;
  if (!FirstSlot(&Contract::IsCompleted)) return _factoryReadyBubblePresenter->HideTarget();
  _factoryReadyBubblePresenter->UpdateTarget();
  _factoryReadyBubblePresenter->ShowTarget();
}

// Touches the model and config but neither view nor presenters, so OnPrepare can call it before
// the factory is entered.
void FactoryState::UpdateFlashState() const {
  Model()->SetFlashState(FirstSlot(&Contract::IsProcessing) ? Config().FlashWorkingStateId()
                                                            : Config().FlashIdleStateId());
}

// Pays for a product and puts it in the queue. An unknown product is ignored without a word, and a
// full queue is explained to the player before anything is spent.
Task<> FactoryState::TryStartContractCommand(std::string contractUid) {
  const auto slot = FirstSlot(&Contract::IsEmpty);
  const auto product = ProductOf(contractUid);
  if (!product || !IsEntered()) co_return;
  if (!slot) co_return SayQueueFull();
  // Held through the payment, so two quick starts can't both count on the same empty slot.
  const auto starting = _starting.TryHold();
  if (!starting) co_return;

  co_await SpendConsumablesCommand{.Consumables = product->CostConsumableInfos,
                                   .SpendReason = "production_started",
                                   .SpendObjectName = contractUid,
                                   .DisableBuyMissings = Config().DisableBuyMissings(),
                                   .ShowLens = Config().ShowLens(),
                                   .AxialPosition = Model()->AxialPosition(),
                                   .ToolConsumableConfigs = Config().ToolConfigs(),
                                   .StillWanted = WhileEntered()}
      .Execute();
  // The factory can be left while the payment is open, and Enqueue needs the presenter.
  if (!IsEntered()) co_return;

  // A collection during the payment has reordered the slots, and the queue runs in their order.
  Enqueue(FirstSlot(&Contract::IsEmpty), product);
  // Not awaited, so the start is announced and shown without waiting for the counter; CountStart
  // refreshes again when it is done.
  CountStart(contractUid).Forget();
  Publish(ProductionEventType::Start, product);
  ShowDropDownAnimation(product->CostConsumableInfos);
  Refresh();
}

// A product dropped on a queue with no free place says why it is not taken: the open bubble over its products, as a tap
// there does; with the bubble closed, the factory above its roof. Not beside the last tap, which a drag has not made.
void FactoryState::SayQueueFull() const {
  if (_factoryBubbleModel->QueueFull.HasSubscribers()) return _factoryBubbleModel->QueueFull.Invoke();
  ShowFlyingTextCommand(View(), "factory.queue_full", false).Execute().Forget();
}

// A product begins when the last one in the queue ends, or now if that is later. At 12:00, with
// the queue ending at 12:10, a five-minute product ends at 12:15; with no end ahead it ends at
// 12:05.
void FactoryState::Enqueue(const Ref<Contract>& slot, const Ref<ContractConfig>& product) const {
  DateTime start = ITimeService::Now();
  for (const auto& contract : Model()->Contracts()) start = std::max(start, contract->Timestamp());

  // Behind a running contract the product waits its turn; otherwise it starts at once. The end
  // time is worked out the same way for both.
  if (FirstSlot(&Contract::IsProcessing))
    _contractPresenter->QueueUpContract(slot, product, start + product->Duration());
  else
    _contractPresenter->StartContract(slot, product, start + product->Duration());
}

// Counts starts of products that have a limit; a limit of 0 means that nothing is counted. With a
// count of 2 and a limit of 5, it stores 3 of 5. The count is read after the wait, so it is the
// current one.
Task<> FactoryState::CountStart(std::string contractUid) {
  const int limit = co_await GetMaxCompletedContractsCount(contractUid);
  if (limit == 0) co_return;
  co_await UpdateContractStatesCommand{Model(), contractUid, GetCompletedContractsCount(contractUid) + 1, limit}
      .Execute();
  Refresh();
}

// Collects one slot by its record uid. With openOnFailure set, full storage opens the bubble; a
// product already gone opens nothing.
Task<> FactoryState::CollectContractCommand(int recordUid, bool openOnFailure) {
  const auto contract = SlotOf(recordUid);
  if (!contract) co_return Log::Error(Format("[{0}] invalid contractUid: {1}", TypeName(), recordUid));
  const auto product = ProductOf(contract->Id);
  if (!product) co_return;

  const Collected result = co_await Collect(contract, product, "production_finish");
  if (result == Collected::NoRoom && openOnFailure && IsEntered()) ShowBubble();
}

// Gives out the rewards and frees the slot. The storage check takes time, so the contract is
// tested before and after it, and the result tells a lack of room from a product that someone else
// has taken.
Task<FactoryState::Collected> FactoryState::Collect(Ref<Contract> contract, Ref<ContractConfig> product,
                                                    std::string reason, TakenAnnounced taken) {
  // The id is compared too, because the same slot may meanwhile have been freed and filled with
  // another product.
  const auto isStillThere = [&] { return IsEntered() && contract->IsCompleted() && contract->Id == product->Uid(); };
  if (!isStillThere()) co_return Collected::AlreadyGone;
  const bool hasRoom = co_await HasRoomFor(CreateStorageRequirement(product->GetAttachmentContainer()));
  // Nothing is awaited from here to ReleaseContract, so no other collection can come in between
  // the test, the rewards and the release.
  if (!isStillThere()) co_return Collected::AlreadyGone;
  if (!hasRoom) co_return Collected::NoRoom;

  // The caller chooses whether listeners hear of the taking before the rewards are given or after
  // the slot is released; it is published once either way.
  if (taken == TakenAnnounced::BeforeRewards) Publish(ProductionEventType::Taken, product);
  ProcessAttachments(product->GetAttachmentContainer(), reason, {ConsumableChangeReasonType::CollectContract});
  _contractPresenter->ReleaseContract(contract, product, nullptr);
  PlaySound(Config().CollectClip());
  if (taken == TakenAnnounced::AfterRewards) Publish(ProductionEventType::Taken, product);
  co_return Collected::Yes;
}

// Builds the snapshot that the bubble draws, in queue order. Configs that this factory lacks are
// loaded first, so the second loop needs no waiting and sees the contracts at a single moment.
Task<std::vector<FactoryQueueEntry>> FactoryState::GetContractInfos() {
  // A stored slot can hold a product that this factory no longer makes.
  std::vector<Ref<ContractConfig>> configs = _contractConfigs;
  for (const auto& contract : auto(Model()->Contracts()))
    if (!contract->IsEmpty() && !ProductOf(contract->Id))
      configs.push_back(co_await TryLoadContractConfigCommand<ContractConfig>(contract->Id).Execute());

  std::vector<FactoryQueueEntry> queue;
  for (const auto& contract : ContractUtility::InQueueOrder(Model()->Contracts())) {
    // The list can hold a null after a load that found nothing, so each entry is tested before its
    // uid is read.
    const auto config = Find(configs, [&](const auto& each) { return each && each->Uid() == contract->Id; });
    // The record is cloned so that later changes to the contract don't alter a queue already
    // handed out. Timers belong to the presenter and are asked for only while the factory is
    // entered.
    queue.push_back({contract->Clone(), config, config ? config->GetMainReward() : nullptr,
                     IsEntered() ? _contractPresenter->GetTimer(contract) : nullptr});
  }
  co_return queue;
}

int FactoryState::GetCompletedContractsCount(const std::string& contractUid) const {
  const auto counter = CounterOf(contractUid);
  return counter ? counter->Count : 0;
}

// A stored counter keeps the limit it was saved with, which goes before the config's; the config
// is asked when the product has no counter yet.
Task<int> FactoryState::GetMaxCompletedContractsCount(std::string contractUid) const {
  if (const auto counter = CounterOf(contractUid)) co_return counter->MaxCount;
  co_return co_await Config().GetMaxCompletedCountContract(contractUid);
}

// Takes a member test such as &Contract::IsEmpty and returns the first slot that passes, in the
// model's order, or null. Callers use the null as their answer to whether there is such a slot.
Ref<Contract> FactoryState::FirstSlot(SlotTest test) const {
  return Find(Model()->Contracts(), [&](const Ref<Contract>& contract) { return (*contract.*test)(); });
}

// Searches by the record's uid, which tells apart two slots making the same product; the
// contract's Id names the product.
Ref<Contract> FactoryState::SlotOf(int recordUid) const {
  return Find(Model()->Contracts(), [&](const Ref<Contract>& contract) { return contract->Uid() == recordUid; });
}

// Null for a product that is not among this factory's loaded configs, even if a stored slot still
// holds it.
Ref<ContractConfig> FactoryState::ProductOf(const std::string& contractUid) const {
  return Find(_contractConfigs, [&](const Ref<ContractConfig>& config) { return config->Uid() == contractUid; });
}

Ref<ContractState> FactoryState::CounterOf(const std::string& contractUid) const {
  return Find(Model()->ContractStates(), [&](const Ref<ContractState>& counter) { return counter->Id == contractUid; });
}

void FactoryState::Publish(ProductionEventType type, const Ref<ContractConfig>& product) const {
  Message::Contract::ProductionEvent::Publish(type, Model(), product, nullptr);
}

}  // namespace Tidewell
