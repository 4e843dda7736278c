#include "game/economy/animals/yard_state.h"

#include "engine/scene/scene_object.h"
#include "game/core/collections/lists.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/animals/animal_prices.h"
#include "game/economy/animals/yard_animal_view.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/boosters/booster_module.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/tools/spend_tool_command.h"
#include "game/economy/tools/tool.h"
#include "game/location_items/contracts/contract_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/ab_tests/ab_test_logic_service.h"
#include "game/services/ab_tests/updated_tutorial_ab_test_module.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/bubbles/bubble_presenters.h"

namespace Tidewell {

namespace {

AnimalState AnimalStateOf(const Contract& contract) {
  if (contract.IsProcessing()) return AnimalState::Producing;
  return contract.IsCompleted() ? AnimalState::Ready : AnimalState::Hungry;
}

}  // namespace

Task<> YardState::OnPrepare() {
  co_await BaseState::OnPrepare();
  _contractConfig = co_await Load<ContractConfig>(Config().ContractConfigReference());
  const auto abTests = Session::Service::TryGet<IAbTestLogicService>();
  _feedAllAnimalsAtOnce = abTests && abTests->TryGetModule<IUpdatedTutorialAbTestModule>();
}

// The presenters come first, so that whatever reaches an entered yard finds them, also while its skin loads.
Task<> YardState::OnEnter() {
  _yardBubblePresenter = New<BaseBubblePresenter>(CreateYardBubbleModel());
  _progressBubblePresenter = New<BaseBubblePresenter>(CreateProgressBubbleModel());
  _contractPresenter = New<ItemContractsTimePresenter>(Session::Service::Get<ITimeService>(), Parent());
  const std::string skinName = co_await LoadSkinName();
  if (IsDisposed()) co_return;
  for (const auto& contract : Model()->Contracts())
    if (!_view->GetAnimalObject(contract->Uid())) _view->AddAnimal(contract->Uid(), AnimalStateOf(*contract), skinName);

  CompositeDisposable += _view->ClickEvent().Subscribe(this, &YardState::ShowBubbles);
  CompositeDisposable += Message::Booster::Activated::Subscribe(this, &YardState::OnBoosterActivated);
  CompositeDisposable += Message::Booster::End::Subscribe(this, &YardState::OnBoosterEnd);
}

void YardState::OnExit() {
  DisposeAll(_contractPresenter, _yardBubblePresenter, _progressBubblePresenter);
  _contractStarted = nullptr;
}

void YardState::ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>& target, InteractionMask mask) {
  const ToolType type = tool->GetToolType();
  if (mask == InteractionMask::Drop) {
    if (type == Config().AnimalToolType()) OnAddAnimalClick().Forget();
    return;
  }

  const auto feed = GetCostItemConsumableConfig();
  const auto& held = tool->GetConsumableConfig();
  const bool isFeed = type == Config().FeedToolType() && feed && held && held->Uid() == feed->Uid();
  if (const auto animal = As<YardAnimalView>(target)) {
    if (type == Config().CollectToolType()) OnCollectAnimalClick(animal->ContractUid).Forget();
    if (isFeed && !_feedAllAnimalsAtOnce) FeedDragged(animal->ContractUid).Forget();
  } else if (isFeed && _feedAllAnimalsAtOnce) {
    FeedAllAnimals().Forget();
  } else if (isFeed && ConsumableUtility::GetConsumableCount(feed->Uid()) == 0) {
    // A drag with none of the feed offers it as soon as it reaches the yard, as a tap on the feed does, rather
    // than nothing until it happens to meet an animal; the first hungry one eats what is bought.
    FeedDragged(std::nullopt).Forget();
  }
}

// With none of the feed, the yard and each animal that the drag goes over would each offer it: only the first does.
Task<> YardState::FeedDragged(std::optional<int> contractUid) {
  const auto feed = GetCostItemConsumableConfig();
  if (feed && ConsumableUtility::GetConsumableCount(feed->Uid()) > 0) co_return co_await OnFeedAnimalClick(contractUid);
  const auto offering = _offeringFeed.TryHold();
  if (!offering) co_return;
  co_await OnFeedAnimalClick(contractUid);
}

Ref<Contract> YardState::FindAnimal(AnimalState state, std::optional<int> contractUid) const {
  return Find(Model()->Contracts(), [&](const Ref<Contract>& contract) {
    return AnimalStateOf(*contract) == state && contract->Uid() == contractUid.value_or(contract->Uid());
  });
}

// The yard may be left while the player pays: the animal then goes into its record, or nothing is paid.
Task<> YardState::OnAddAnimalClick() {
  if (!IsEntered() || _contractPresenter->ContractsCount() >= Config().MaxAnimalsCount()) co_return;
  const auto buying = _buyingAnimal.TryHold();
  if (!buying) co_return;

  const std::string animalType = EnumName(Config().AnimalToolType());
  const Ref<ILocationItem> item = Parent();
  try {
    co_await SpendConsumablesCommand{.ConsumableUid = Config().GetItemConsumableConfig()->Uid(),
                                     .ConsumableCount = GetAnimalCost(),
                                     .SpendReason = animalType,
                                     .SpendObjectName = Model()->Uid(),
                                     .StillWanted = WhileOnTheMap()}
        .Execute();
  } catch (...) {
    HideBubbles();
    throw;
  }
  CreateContractCommand{item}.Execute().Forget();
  Message::LocationItem::AnimalAdded::Publish(Model(), animalType);
}

int YardState::GetAnimalCost() const {
  int owned = 0;
  for (const auto& item : LocationItemsUtility::Provider()->TryGetLocationItems(Model()->Uid()))
    if (const auto yard = As<YardState>(item->ActiveState()); yard && yard->_view) owned += yard->_view->AnimalsCount();
  return PriceOfNext(Config().AnimalCosts(), owned);
}

Task<> YardState::OnFeedAnimalClick(std::optional<int> contractUid) {
  if (const auto contract = FindAnimal(AnimalState::Hungry, contractUid)) co_await StartContractCmd(contract);
}

// One after another, so that a shortage is met once and a refusal ends the round.
Task<> YardState::FeedAllAnimals() {
  for (const auto& contract : auto(Model()->Contracts())) co_await OnFeedAnimalClick(contract->Uid());
}

// The animal is fed through this state's presenter, so the feed is taken only while the yard is entered, and nothing
// waits between taking it and the start.
Task<> YardState::StartContractCmd(Ref<Contract> contract) {
  const auto feed = GetCostItemConsumableConfig();
  if (!feed) co_return LogUnknownArgumentError("contract", _contractConfig->Uid());
  if (!IsEntered()) co_return;
  const auto feeding = _contractsBeingFed.TryHold(contract->Uid());
  if (!feeding) co_return;

  const TimeSpan duration = co_await GetTotalPoints();
  if (!IsEntered()) co_return;
  co_await SpendToolCommand{feed, "yard start", Model()->Uid(), 1, WhileEntered()}.Execute();
  if (!IsEntered()) co_return;
  SendProductionEvent(ProductionEventType::Start);
  _contractStarted = contract;
  _contractPresenter->StartContract(contract, _contractConfig,
                                    _contractPresenter->GetTimeService()->CurrentTime() + duration);
  PlaySound(Config().FeedClip());
  ShowDropDownAnimation(_contractConfig->CostConsumableInfos);
}

Vector3 YardState::ContractPivot() const {
  const auto animal = _contractStarted ? _view->GetAnimalObject(_contractStarted->Uid()) : nullptr;
  return animal ? animal->Position() : BaseState::ContractPivot();
}

Task<> YardState::OnCollectAnimalClick(std::optional<int> contractUid) {
  const auto contract = FindAnimal(AnimalState::Ready, contractUid);
  if (!contract) {
    if (!contractUid) HideBubbles();
    co_return;
  }
  const auto& product = _contractConfig->GetAttachmentContainer();
  if (!co_await HasRoomFor(CreateStorageRequirement(product)) || !IsEntered() || !contract->IsCompleted()) co_return;

  SendProductionEvent(ProductionEventType::Taken);
  ProcessAttachments(product, "production_finish");
  _contractPresenter->ReleaseContract(contract, _contractConfig, nullptr);
  PlaySound(Config().CollectClip());
}

// The animal shows what its contract is after the wait, so a late update cannot undo a later one. A product that
// comes while the player works in the yard's bubble leaves that bubble open under his finger, its basket now ready:
// closing it would take the tap meant for the basket. Only the speed-up bubble goes, as it follows the animal that
// has just finished.
Task<> YardState::ShowContract(Ref<Contract> contract, bool isNew) {
  const bool hasFinished = !isNew && contract->IsCompleted();
  const std::string skinName = co_await LoadSkinName();
  if (!Alive(_view) || IsDisposed()) co_return;
  if (isNew) co_return _view->AddAnimal(contract->Uid(), AnimalStateOf(*contract), skinName);

  _view->SetAnimalState(contract->Uid(), AnimalStateOf(*contract), skinName);
  if (!hasFinished) co_return;
  SendProductionEvent(ProductionEventType::Finished);
  HideAll(_progressBubblePresenter);
}

Task<std::string> YardState::LoadSkinName() {
  co_return (co_await BoosterUtility::GetBoostedSkin(Parent())).value_or("");
}

Task<> YardState::RefreshSkin() {
  const auto skinName = co_await BoosterUtility::GetBoostedSkin(Parent());
  if (skinName && Alive(_view)) _view->SetAnimalSkin(*skinName);
}

void YardState::OnBoosterActivated(const Message::Booster::Activated& booster) {
  RefreshSkin().Forget();
  if (booster.Replaced || booster.BoosterConfig->Kind() != BoosterUtility::GetTemporaryBoosterKind(*Parent())) return;
  const TimeSpan cut =
      _contractConfig->Duration() - BoosterUtility::ApplyEffect(booster.Effect, _contractConfig->Duration());
  for (const auto& contract : auto(Model()->Contracts()))
    if (contract->IsProcessing()) _contractPresenter->UpdateContractTimestamp(contract, contract->Timestamp() - cut);
}

void YardState::OnBoosterEnd(const Message::Booster::End& booster) {
  if (booster.BoosterKind == BoosterUtility::GetTemporaryBoosterKind(*Parent())) RefreshSkin().Forget();
}

Task<TimeSpan> YardState::GetTotalPoints() {
  const TimeSpan duration = _contractConfig->Duration();
  const std::string kind = BoosterUtility::GetTemporaryBoosterKind(*Parent());
  if (kind.empty()) co_return duration;
  const auto booster = co_await GetBoosterModuleCommand{kind}.Execute();
  co_return booster && booster->HasEffect() ? BoosterUtility::ApplyEffect(booster->CurrentEffect().value(), duration)
                                            : duration;
}

Ref<ItemConsumableConfig> YardState::GetCostItemConsumableConfig() const {
  const auto& costs = _contractConfig->CostConsumableInfos;
  return costs.empty() ? nullptr : costs.front().ItemConsumableConfig;
}

void YardState::SendProductionEvent(ProductionEventType type) const {
  Message::Contract::ProductionEvent::Publish(type, Model(), _contractConfig);
}

}  // namespace Tidewell
