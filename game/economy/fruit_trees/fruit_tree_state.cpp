/*
 * Runs a fruit tree through its cycle of growing, ripening and harvest, driven by the events of
 * the contract presenter. A missing contract is created and started, ripening puts fruit on the
 * view, and a harvest releases the contract, which either starts growing again or sends the tree
 * out through GrowOld. Clicks show the bubble that fits the contract's state, and the bubbles lead
 * to SpeedUpContract or TryCollectFruit. The contract config must be loaded in OnPrepare before
 * anything else here runs, since the other methods use it without a check.
 */
#include "game/economy/fruit_trees/fruit_tree_state.h"

#include "base/text/format.h"
#include "game/core/global/global.h"
#include "game/core/global/localization_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/other_messages.h"
#include "game/core/session/session.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/tools/tool.h"
#include "game/economy/tools/tools_bubble_presenter.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_messages.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/bubbles/speed_up/speed_up_memory.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "game/ui/bubbles/tools/icon_bubble.h"

namespace Tidewell {

Task<> FruitTreeState::OnPrepare() {
  co_await BaseState::OnPrepare();
  _contractConfig = co_await Load<ContractConfig>(Config().ContractConfigReference());
}

Task<> FruitTreeState::OnEnter() {
  // The presenters come first: InitializeView asks the contract presenter for the contract and may
  // have it create one, and the handlers must be subscribed by then.
  InitializePresenters();
  InitializeView();
  co_return;
}

// Bubble callbacks and IsRipe may still be called after this, which is why they test the contract
// presenter for null.
void FruitTreeState::OnExit() { DisposeAll(_contractPresenter, _progressBubblePresenter, _collectBubblePresenter); }

void FruitTreeState::InitializePresenters() {
  _progressBubblePresenter = New<BaseBubblePresenter>(CreateProgressBubbleModel());
  _collectBubblePresenter =
      New<ToolsBubblePresenter>(CreateCollectBubbleModel(), Config().CollectBubbleViewReference());
  _contractPresenter = New<ItemContractsTimePresenter>(Session::Service::Get<ITimeService>(), Parent());
  CompositeDisposable += _contractPresenter->ContractCreateEvent.Subscribe(this, &FruitTreeState::OnContractCreate);
  CompositeDisposable += _contractPresenter->ContractProcessingEvent.Subscribe(this, &FruitTreeState::HideBubbles);
  CompositeDisposable +=
      _contractPresenter->ContractCompletedEvent.Subscribe(this, &FruitTreeState::OnContractCompleted);
  CompositeDisposable += _contractPresenter->ContractEmptyEvent.Subscribe(this, &FruitTreeState::OnContractEmpty);
}

void FruitTreeState::InitializeView() {
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &FruitTreeState::OnViewClick);
  // Idle and blossom are the starting picture for every case below. A contract that is still
  // growing keeps it, and a finished one has it replaced by fruit in OnContractCompleted.
  _view->PlayIdleAnimation();
  _view->SetupFlowersView();
  _contract = _contractPresenter->GetFirstOrDefaultContract();
  if (!_contract)
    _contractPresenter->CreateEmptyContract();
  else if (_contract->IsCompleted())
    OnContractCompleted();
}

void FruitTreeState::OnContractCreate(const Ref<Contract>& contract) {
  _contract = contract;
  // OnContractEmpty uses StartGrowing as well, but without the Start event, so Start marks a newly
  // created contract and not each regrowth.
  StartGrowing();
  SendProductionEvent(ProductionEventType::Start);
}

void FruitTreeState::StartGrowing() {
  // The contract is given an absolute finishing time: started at 10:00 with a duration of two
  // hours, it is ripe at 12:00.
  const DateTime ripeAt = _contractPresenter->GetTimeService()->CurrentTime() + _contractConfig->Duration();
  _contractPresenter->StartContract(_contract, _contractConfig, ripeAt);
}

// Also called by InitializeView when the state is entered with ripe fruit, so Finished can be
// published for fruit that ripened earlier.
void FruitTreeState::OnContractCompleted() {
  _view->SetupFruitView();
  HideBubbles();
  SendProductionEvent(ProductionEventType::Finished);
}

// The stage does not count this harvest yet.
void FruitTreeState::OnContractEmpty() {
  HideBubbles();
  // With 3 stages, the harvests at stages 0 and 1 give 1 < 3 and 2 < 3 and start another growth,
  // while the one at stage 2 gives 3 < 3 and leaves through GrowOld. The 64-bit signed type keeps
  // the addition from overflowing and the comparison with an int signed.
  if (int64_t{Model()->Stage()} + 1 < Config().Stages())
    StartGrowing();
  else
    InvokeExit(FruitTreeExitPoints::GrowOld);
}

void FruitTreeState::ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>&, InteractionMask) {
  // Other tools are ignored. The collecting tool takes the same path as a click on the collect
  // bubble.
  if (tool->GetToolType() == ToolType::TreeCollect) TryCollectFruit();
}

bool FruitTreeState::IsRipe() const { return _contractPresenter && _contract && _contract->IsCompleted(); }

void FruitTreeState::TryCollectFruit() {
  if (!IsRipe()) return;
  // Harvest is handed over as a callback, so it is the storage check that decides whether and when
  // the fruit is taken. ToolApplied is published after this call without looking at its outcome.
  CheckStorageFullness(_contractConfig->GetAttachmentContainer(), Bind(this, &FruitTreeState::Harvest));
  Message::LocationItem::ToolApplied::Publish();
}

void FruitTreeState::Harvest() {
  // Tested again because the callback may come later than the test in TryCollectFruit, when the
  // fruit may be gone or the state left.
  if (!IsRipe()) return;
  const auto item = Parent();
  _view->PlayCollectAnimation();
  // The event and the rewards come before the release, while the contract still holds the harvest
  // they belong to.
  SendProductionEvent(ProductionEventType::Taken);
  ProcessAttachments(_contractConfig->GetAttachmentContainer(), "fruit_tree",
                     {ConsumableChangeReasonType::CollectContract});
  // The release can lead to OnContractEmpty before the stage below is saved, which is why that
  // handler adds one to the stage itself. It can also end this state, so the item was put in a
  // local beforehand.
  _contractPresenter->ReleaseContract(_contract, _contractConfig, nullptr);

  // Growing old may have removed the tree, and saving its stage would bring it back.
  if (!HasLeftTheMap(*item)) UpdateLocationItemStageCommand{item, Model()->Stage() + 1}.Execute().Forget();
  PlaySound(Config().CompleteClip());
}

Task<> FruitTreeState::SpeedUpContract() {
  // Holds the flag until this coroutine ends, so a second tap during the payment returns at once
  // and does not charge again.
  const auto speedingUp = _speedingUp.TryHold();
  if (!speedingUp) co_return;
  // The fruit may ripen by itself while the player is in the bank for the diamonds.
  const auto stillGrowing = Bind(this, [this] { return IsEntered() && _contract && _contract->IsProcessing(); });
  try {
    // The price and the booster are taken now, before the wait. The condition goes along as the
    // last argument so that the command can ask whether there is still growth to pay for.
    co_await ChargeSpeedUpCommand{Global::Config::Consumable::GetDiamondConfig()->Uid(),
                                  GetTimeToCost(),
                                  BoosterUtility::GetConsumableBoosterUid(*Parent()),
                                  "speedup",
                                  Model()->Uid(),
                                  stillGrowing}
        .Execute();
    // Remembered before the test below, so a speed-up that was paid for counts even if the state
    // was left meanwhile.
    SpeedUpMemory::Of<FruitTreeState>().RememberSpeedUp();
    // After an exit the contract presenter is null, and completing the contract through it would
    // fail.
    if (!IsEntered()) co_return;
    SendProductionEvent(ProductionEventType::SpeedUp);
    _contractPresenter->CompleteContract(_contract);
    Message::Other::Event::Publish("TownEvent.SPEED_UP");
  } catch (const CancelledError&) {
    // A cancelled purchase is an ordinary outcome and is not logged, unlike the other exceptions.
    co_return;
  } catch (const std::exception& error) {
    Log::Error(Format("{0} SpeedUpContract: {1}", "FruitTreeState", error.what()));
  }
}

void FruitTreeState::SendProductionEvent(ProductionEventType type) const {
  Message::Contract::ProductionEvent::Publish(type, Model(), _contractConfig);
}

Ref<BaseUiElementModel> FruitTreeState::CreateProgressBubbleModel() {
  namespace Masks = Global::Localization::Masks;
  const auto model = NewBubbleModel<SpeedUpTimeBubbleModel>(_view, PivotType::Bottom, Model()->Uid());
  // The time, cost and title are passed as functions, so the bubble can read current values
  // whenever it asks, although the model is built once on entry.
  model->TimeToFinish = Bind(this, &FruitTreeState::GetTimeToReady);
  // The lambda holds its own reference to the config and does not depend on this state being
  // alive.
  model->TotalTime = [config = _contractConfig] { return config->Duration(); };
  model->SpeedUpCost = Bind(this, &FruitTreeState::GetTimeToCost);
  model->SpeedUpAction = Bind(this, &FruitTreeState::SpeedUpContract);
  model->GetTitleLocalizationKey = [config = _contractConfig] {
    return Masks::GetKey(Masks::CONSUMABLE_NAME, config->Uid());
  };
  model->Timer = Bind(this, [this] { return _contractPresenter ? _contractPresenter->GetTimer(_contract) : nullptr; });
  // Read once here, so the confirmation below uses the booster the item had when the state was
  // entered.
  model->BoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent());
  model->GetConfirmed = Bind(this, [this, boosterUid = model->BoosterUid] {
    // A confirmation is looked up by booster and contract id together. Without a contract the id
    // is empty.
    return SpeedUpMemory::Of<FruitTreeState>().IsConfirmed(boosterUid, _contract ? _contract->Id : "");
  });
  return model;
}

Ref<BaseUiElementModel> FruitTreeState::CreateCollectBubbleModel() {
  const auto model = NewBubbleModel<IconBubbleModel>(_view, PivotType::Top, Model()->Uid());
  model->ToolType = ToolType::TreeCollect;
  model->TooltipText = Global::Localization::Keys::ACTION_I_SAW_TOOLTIP;
  model->OverrideSprite = Config().CollectSprite();
  model->OnClick = Bind(this, &FruitTreeState::TryCollectFruit);
  return model;
}

void FruitTreeState::OnViewClick() {
  PlaySound(Config().ClickClip());
  // At most one bubble is shown, and the other is hidden explicitly because the fruit may have
  // ripened since the last click. With no contract, or one neither ripe nor growing, a click just
  // plays its sound.
  if (IsRipe()) {
    _progressBubblePresenter->HideTarget();
    _collectBubblePresenter->ShowTarget();
  } else if (_contract && _contract->IsProcessing()) {
    _progressBubblePresenter->ShowTarget();
    _collectBubblePresenter->HideTarget();
  }
}

void FruitTreeState::HideBubbles() { HideAll(_progressBubblePresenter, _collectBubblePresenter); }

TimeSpan FruitTreeState::GetTimeToReady() const {
  // Zero without a presenter or contract, so a bubble that asks late gets a valid time.
  return _contractPresenter && _contract ? _contractPresenter->GetTimeToReady(_contract) : TimeSpan();
}

// The price follows the time left at the moment of the call, so the bubble and the later charge
// can see different amounts.
int FruitTreeState::GetTimeToCost() const { return _contractConfig->TimeCostsConfig->GetCost(GetTimeToReady()); }

}  // namespace Tidewell
