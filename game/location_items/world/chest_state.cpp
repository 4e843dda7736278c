/*
 * Runs a chest on the map from its drop to its removal, driven by one Contract that is empty,
 * processing or completed. OnPrepare loads the configs, OnEnter builds the bubbles and reads the
 * contract, and a tap is then answered by the contract's phase. Openings by key, after the timer
 * or after a paid speed-up all pass through StartOpenChestAnimation and end in Collect. IsBusy
 * joins the _paying hold and _isOpening, so a second payment or opening cannot begin meanwhile.
 * Code that resumes after an await checks again that the chest is still there.
 */
#include "game/location_items/world/chest_state.h"

#include <algorithm>

#include "base/async/scope_guard.h"
#include "base/text/format.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/global/global.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/core/time/i_time_service.h"
#include "game/economy/boosters/booster_utility.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/buy_consumables_commands.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/tools/tool.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/contracts/contract_config.h"
#include "game/location_items/contracts/contract_timer_handler.h"
#include "game/location_items/contracts/item_contracts_time_presenter.h"
#include "game/location_items/contracts/time_costs_config.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/contract.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/bubbles/speed_up/speed_up_time_bubble.h"
#include "game/ui/bubbles/tools/unlock_bubble.h"
#include "game/ui/framework/queue/player_work.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/widgets/texts/flying_text_commands.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(ChestStateConfig);
REGISTER_STORED(ChestView);

namespace {

constexpr float FountainTurnDelay = 0.15f;

}  // namespace

Ref<IState> ChestStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<ChestState>(model, item);
}

std::vector<AssetUid> ChestStateConfig::GetConfigAssets() const {
  // The icon is absent because it is a direct Ref and not an AssetReference.
  return SetAssets({_unlockContractConfigReference, _clickClip, _openClip, _bubbleViewReference});
}

std::vector<std::string> ChestStateConfig::Validate() const {
  // The contract is the one reference that must be set: OnPrepare loads it and reads its container
  // with no null check. Unset clips or an unset bubble view are not reported.
  if (!_unlockContractConfigReference.IsSet()) return {"_unlockContractConfigReference is not set"};
  return {};
}

// The first clip replaces what track 0 is playing, later ones queue behind it, and the last one
// loops. {drop, static} plays the drop once and then loops static; a single clip is first and last
// at once, so it loops straight away.
void ChestView::Play(std::initializer_list<std::string> clips) {
  if (!_skeletonAnimation) return;
  const auto state = _skeletonAnimation->State();
  size_t index = 0;
  for (const std::string& clip : clips) {
    const bool last = ++index == clips.size();
    if (index == 1)
      state->SetAnimation(0, clip, last);
    else
      state->AddAnimation(0, clip, last, 0);
  }
}

void ChestView::TriggerDrop() {
  SetEnableColliders(true);
  Play({_dropAnimationName, _staticAnimationName});
}

void ChestView::TriggerStatic() {
  SetEnableColliders(true);
  Play({_staticAnimationName});
}

void ChestView::TriggerKick() {
  SetEnableColliders(true);
  Play({_kickAnimationName, _staticAnimationName});
}

void ChestView::TriggerWait() {
  SetEnableColliders(true);
  Play({_waitAnimationName});
}

void ChestView::TriggerOpen(Action onComplete) {
  // Colliders stay off until another Trigger method turns them on, which is how a refused opening
  // makes the chest tappable again.
  SetEnableColliders(false);
  if (_skeletonAnimation) _skeletonAnimation->State()->SetAnimation(0, _openAnimationName, false);
  // The view and the callback are passed as parameters, not captured: parameters live in the
  // coroutine's frame, while captures would die with this temporary lambda at the first
  // suspension. The wait follows _openDuration and not the clip's end, so the two have to be kept
  // in step in the content.
  [](this auto, Ref<ChestView> view, Action then) -> Task<> {
    co_await Delay(FromSeconds(view->_openDuration), view->Lifetime());
    then();
  }(Ref<ChestView>(this), std::move(onComplete))
                                                         .Forget();
}

// Chests that have been destroyed are purged on each call, so an entry left behind cannot block
// the lockpick for good. Callers get the list itself and add to it or erase from it directly.
std::vector<Weak<ChestState>>& ChestState::ChestsWithActiveContracts() {
  static std::vector<Weak<ChestState>> chests;
  std::erase_if(chests, [](const Weak<ChestState>& chest) { return !chest.Lock(); });
  return chests;
}

bool ChestState::IsLockpickAvailable() { return ChestsWithActiveContracts().empty(); }

Task<> ChestState::OnPrepare() {
  _view = co_await CreateView<ChestView>(Config().ViewReference());
  _keyConfig = co_await Global::Config::Consumable::LoadKeyConfig();
  _diamondConfig = Global::Config::Consumable::GetDiamondConfig();
  _unlockContractConfig = co_await Load<ContractConfig>(Config().UnlockContractConfigReference());
  // Stays 0 when the contract names no keys.
  _costKeyCount = 0;
  if (const auto& container = _unlockContractConfig->GetAttachmentContainer())
    for (const auto& attachment : container->GetAttachmentsOf<IItemConsumableAttachment>())
      if (_keyConfig && attachment->GetItemConsumableConfig() &&
          attachment->GetItemConsumableConfig()->Uid() == _keyConfig->Uid()) {
        // The contract holds the price as a negative count, so -3 becomes a cost of 3 keys. The
        // first attachment that matches the key's Uid decides, and later ones are not added to it.
        _costKeyCount = -attachment->Count();
        break;
      }
}

Task<> ChestState::OnEnter() {
  // The presenters come first: InitializeView reads the contract through _contractPresenter,
  // relies on its create event and may show the wait bubble at once.
  InitializePresenters();
  InitializeView();
  return {};
}

void ChestState::OnExit() {
  // Cleared before the presenters are disposed, so a late question about the time left gets zero
  // from GetTimeToReady.
  _contract = nullptr;
  _presenterEvents.Clear();
  DisposeAll(_contractPresenter, _waitBubblePresenter, _speedUpBubblePresenter, _unlockBubblePresenter);
  _clicks = {};
  // The contract itself is not ended here. The chest merely stops counting as a loaded one with a
  // lockpick at work, and InitializeView lists it again if it is entered while still processing.
  RemoveFromActive();
}

void ChestState::InitializePresenters() {
  _contractPresenter = New<ItemContractsTimePresenter>(Session::Service::Get<ITimeService>(), Parent());
  // Both subscriptions have to stand before InitializeView runs, since a contract created there
  // reaches _contract through OnContractCreate.
  _presenterEvents += _contractPresenter->ContractCompletedEvent.Subscribe(this, &ChestState::OnContractCompleted);
  _presenterEvents += _contractPresenter->ContractCreateEvent.Subscribe(this, &ChestState::OnContractCreate);

  const auto wait = NewBubbleModel<EmptyBubbleModel>(_view, PivotType::Top, Model()->Uid());
  _waitBubblePresenter = New<BaseBubblePresenter>(wait, Config().BubbleViewReference());

  const auto speedUp = NewBubbleModel<SpeedUpTimeBubbleModel>(_view, PivotType::Bottom, Model()->Uid());
  // Time and price are given as functions, so each time the bubble asks it gets the figure for
  // that moment. The booster's Uid below is read once, when the state is entered.
  speedUp->TimeToFinish = Bind(this, &ChestState::GetTimeToReady);
  speedUp->TotalTime = [config = _unlockContractConfig] { return config->Duration(); };
  speedUp->SpeedUpCost = Bind(this, &ChestState::GetSpeedUpCost);
  speedUp->SpeedUpAction = Bind(this, [this]() -> Task<> {
    // OnSpeedUp starts the charge and returns, so the task handed to the bubble is already
    // finished and does not wait for the payment.
    OnSpeedUp();
    return {};
  });
  speedUp->GetTitleLocalizationKey = [] { return std::string("contract.chest.opening"); };
  speedUp->Timer = Bind(this, [this]() -> Ref<Timer> {
    const auto handler = _contractPresenter ? _contractPresenter->GetMinContractTimer() : nullptr;
    return handler ? handler->GetTimer() : nullptr;
  });
  speedUp->BoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent());
  _speedUpBubblePresenter = New<BaseBubblePresenter>(speedUp);

  const auto unlock = NewBubbleModel<UnlockBubbleModel>(_view, PivotType::Top, Model()->Uid());
  // The key's Uid and the key cost are copied into the bubble's functions, which works because
  // OnPrepare has settled both before the state is entered.
  unlock->GetAvailableKeyCount = [uid = _keyConfig ? _keyConfig->Uid() : ""] {
    return ConsumableUtility::GetConsumableCount(uid);
  };
  unlock->GetCostKeyCount = [count = _costKeyCount] { return count; };
  unlock->GetLockpickButtonAvailability = &ChestState::IsLockpickAvailable;
  unlock->OnKeyButtonClick =
      Bind(this, [this] { DoUnlockBeginViaKey(Bind(this, [this] { HideAll(_unlockBubblePresenter); })).Forget(); });
  unlock->OnLockpickButtonClick =
      Bind(this, [this] { DoUnlockBeginViaLockpick(Bind(this, &ChestState::OnLockpickStartedFromBubble)).Forget(); });
  unlock->GetContractDuration = [config = _unlockContractConfig] { return config->Duration(); };
  unlock->GetLockpickPrice = [config = _unlockContractConfig] {
    const auto& price = config->CostConsumableInfos;
    // The bubble shows a single price, the first entry of the list, or a blank ConsumableInfo when
    // the list is empty.
    return price.empty() ? ConsumableInfo{} : price.front();
  };
  unlock->OnLockpickButtonCancel = Bind(this, [this](std::string key) {
    // The bubble may report a cancel after the view has gone, and the text needs a living view to
    // fly from.
    if (Alive(_view)) ShowFlyingTextCommand(_view, key, false).Execute().Forget();
  });
  _unlockBubblePresenter = New<BaseBubblePresenter>(unlock);
}

void ChestState::InitializeView() {
  _clicks = _view->ClickEvent().Subscribe(this, &ChestState::OnViewClick);
  _contract = _contractPresenter->GetFirstOrDefaultContract();
  // No contract means that the chest has just arrived, hence the drop animation. _contract is not
  // assigned here; OnContractCreate does that when the presenter announces the new contract.
  if (!_contract) {
    _contractPresenter->CreateEmptyContract();
    _view->TriggerDrop();
    return;
  }
  if (_contract->IsProcessing()) {
    // The list lives in memory and OnExit takes the chest off it, so a contract that was already
    // running has to be listed again, or another chest could start a lockpick beside it.
    ChestsWithActiveContracts().push_back(Weak<ChestState>(Ref<ChestState>(this)));
    _waitBubblePresenter->ShowTarget();
  }
  ShowLookOfContract();
}

void ChestState::ShowLookOfContract() {
  // A missing, empty or processing contract gives the static look; a completed one gives the
  // waiting look that invites a tap.
  if (_contract && _contract->IsCompleted())
    _view->TriggerWait();
  else
    _view->TriggerStatic();
}

void ChestState::OnContractCreate(const Ref<Contract>& contract) { _contract = contract; }

void ChestState::OnContractCompleted(const Ref<Contract>&) {
  // Comes off the list first, which frees the lockpick for another chest even while this one is
  // still unopened.
  RemoveFromActive();
  HideAll(_speedUpBubblePresenter, _waitBubblePresenter);
  // While busy the lid may be opening, and TriggerWait would replace that clip and turn taps back
  // on. If the lock opens during a speed-up payment that is then declined,
  // ShowLookAfterDeclinedSpeedUp supplies the waiting look.
  if (!IsBusy()) _view->TriggerWait();
}

TimeSpan ChestState::GetTimeToReady() const {
  return _contractPresenter && _contract ? _contractPresenter->GetTimeToReady(_contract) : TimeSpan{};
}

int ChestState::GetSpeedUpCost() const {
  const auto& costs = _unlockContractConfig->TimeCostsConfig;
  // Priced by the time left and not by the full duration; without a cost table the price is 0.
  return costs ? costs->GetCost(GetTimeToReady()) : 0;
}

void ChestState::OnViewClick() {
  // A tap during a payment or an opening is dropped without even a sound.
  if (IsBusy()) return;
  PlaySound(Config().ClickClip());
  if (!_contract) return Log::Error("Contract is not exist!");
  if (_contract->IsCompleted()) {
    // Set before the animation starts, so that IsBusy already turns away tools and timers that
    // come in while the lid moves.
    _isOpening = true;
    return StartOpenChestAnimation(Bind(this, [this] { OpenChestWhenContractComplete().Forget(); }));
  }
  // Processing offers the speed-up and an empty contract offers the ways to unlock. The kick
  // follows in both cases, but not after a completed contract, where it would cut the opening
  // short.
  if (_contract->IsProcessing())
    _speedUpBubblePresenter->ShowTarget();
  else
    _unlockBubblePresenter->ShowTarget();
  _view->TriggerKick();
}

// What the fountain shows is what the chest gives: a chance in the loot is drawn here, and the draw holds until the
// loot is granted or the opening is given up, however long the lid takes. A line over the chest names all of it, as
// over a crate of the voyage or a friend's gift: the goods land in storages whose cards show only how full they are.
void ChestState::StartOpenChestAnimation(Action then) {
  _view->TriggerOpen(std::move(then));
  PlaySound(Config().OpenClip());
  // The draw has to be held before the loot is read on the next line; otherwise the fountain could
  // show one item and GrantLoot hand out another.
  HoldLootDraw(true);
  const auto loot = GetDropConsumables(
      _unlockContractConfig->GetAttachmentContainer()->GetAttachmentsOf<IItemConsumableAttachment>());
  const Ref<IPivot> pivot = _view->GetPivot(PivotType::ConsumableEffect);
  // A view without this pivot sends the fountain from the common rewards emitter instead.
  const Vector3 from = pivot ? pivot->WorldPosition() : RewardsEmitter();
  EffectUtility::CreateFountainConsumableEffects(from, loot, 0, FountainTurnDelay, false);
  // Loot that yields no words, such as an empty list, gets no line over the chest.
  if (const std::string goods = EffectUtility::InWords(loot); !goods.empty())
    ShowFlyingTextCommand(View(), "chest.opened", false, {ValuePair("goods", goods)})
        .HeldUntilRead(std::make_shared<const LineBeingRead>())
        .Execute()
        .Forget();
}

bool ChestState::IsChestDestroyed() const {
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  const Ref<ILocationItem> item = Parent();
  const auto state = item ? item->ActiveState() : nullptr;
  const auto view = state ? state->View() : nullptr;
  // Looks at the view of the item's active state and not at _view. A missing session provider,
  // state or view, or a dead view or scene object, counts as destroyed.
  return !provider || !view || !Alive(view) || !Alive(view->GameObject());
}

Task<> ChestState::OpenChestWhenContractComplete() {
  // The lid took time to open, and the chest may have left the map with its location by now.
  if (IsChestDestroyed()) co_return;
  Collect();
}

// Empties the contract, takes the chest off the map and hands out what was inside.
void ChestState::Collect() {
  // Removing the item may drop the last reference to this state, and GrantLoot still has to run on
  // it afterwards.
  const Ref<ChestState> self(this);
  if (_contract) _contractPresenter->ReleaseContract(_contract, _unlockContractConfig, nullptr);
  if (const Ref<ILocationItem> item = Parent()) RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
  GrantLoot();
}

Task<> ChestState::DoUnlockBeginViaKey(Action onStart) {
  if (!_contract) co_return Log::Error("Contract is not exist!");
  if (IsBusy()) co_return;
  // Held until the coroutine ends, and taken before the first await, so two requests in quick
  // succession cannot both go on to pay.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  // Runs before the spending starts, so the unlock bubble is already gone while the player deals
  // with the payment. The lockpick route calls its onStart after the contract has begun.
  if (onStart) onStart();
  co_await SpendConsumablesCommand{.ConsumableUid = _keyConfig->Uid(),
                                   .ConsumableCount = _costKeyCount,
                                   .SpendReason = "open_chest_by_key",
                                   .SpendObjectName = Model()->Uid(),
                                   .BreakAfterMissingConsumablePurchase = true,
                                   .StillWanted = WhileEntered()}
      .Execute();
  if (!IsEntered()) co_return;
  // Set while the _paying hold still stands, so there is no moment between payment and opening
  // when IsBusy is false.
  _isOpening = true;
  StartOpenChestAnimation(Bind(this, [this] { OpenChestWithKey().Forget(); }));
}

// The keys go first: a chest whose keys cannot be taken stays, shut, with its loot.
Task<> ChestState::OpenChestWithKey() {
  if (IsChestDestroyed()) co_return;
  const bool paid = co_await SafeAwait(SpendConsumablesCommand{.ConsumableUid = _keyConfig->Uid(),
                                                               .ConsumableCount = _costKeyCount,
                                                               .SpendReason = "open_chest_by_key",
                                                               .SpendObjectName = Model()->Uid(),
                                                               .StillWanted = WhileEntered()}
                                           .Execute());
  if (!IsEntered()) co_return;
  if (!paid) {
    // Undoes the three things that StartOpenChestAnimation and its caller set up: the busy mark,
    // the held draw and, through ShowLookOfContract, the open lid with its disabled colliders.
    _isOpening = false;
    HoldLootDraw(false);
    ShowLookOfContract();
    co_return;
  }
  Collect();
}

Task<> ChestState::DoUnlockBeginViaLockpick(Action onStart) {
  if (!_contract) co_return Log::Error("Contract is not exist!");
  // A lockpick needs an empty contract and no other loaded chest at work. The bubble asks
  // IsLockpickAvailable for its button too, but that answer may be out of date by the time of the
  // click.
  if (IsBusy() || !_contract->IsEmpty() || !IsLockpickAvailable()) co_return;
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  co_await SpendConsumablesCommand{.Consumables = _unlockContractConfig->CostConsumableInfos,
                                   .SpendReason = Global::Analytics::ChangeResourceReasons::OPEN_CHEST,
                                   .SpendObjectName = Model()->Uid(),
                                   .StillWanted = WhileEntered()}
      .Execute();
  // The payment may take a while, so the state and the contract are looked at afresh before
  // anything is started on them.
  if (!IsEntered() || !_contract || !_contract->IsEmpty()) co_return;
  // The end is counted from the clock of the presenter's own time service, after payment: paid at
  // 10:00 with a duration of two hours, it falls at 12:00.
  const DateTime end = _contractPresenter->GetTimeService()->CurrentTime() + _unlockContractConfig->Duration();
  _contractPresenter->StartContract(_contract, _unlockContractConfig, end);
  // From here IsLockpickAvailable is false for each chest until this one completes, is sped up or
  // leaves its state.
  ChestsWithActiveContracts().push_back(Weak<ChestState>(Ref<ChestState>(this)));
  _view->TriggerStatic();
  if (onStart) onStart();
}

void ChestState::OnLockpickStartedFromBubble() {
  // Starting from the bubble brings up the speed-up offer at once; starting with the tool shows
  // the wait bubble alone.
  _speedUpBubblePresenter->ShowTarget();
  HideAll(_unlockBubblePresenter);
  _waitBubblePresenter->ShowTarget();
  Model()->SetFlashState(Config().FlashStates().Producing);
  SaveModel();
}

void ChestState::OnSpeedUp() {
  if (IsBusy() || !_contract || !_contract->IsProcessing()) return;
  // The bubbles go before the charge, so no second speed-up can be pressed from them. If the
  // charge is declined, ShowLookAfterDeclinedSpeedUp brings the wait bubble back.
  HideBubbles();
  ChargeSpeedUpAndOpen().Forget();
}

// The charge comes first, at the price of the time left now; a declined one leaves the chest unlocking.
Task<> ChestState::ChargeSpeedUpAndOpen() {
  // IsBusy was checked in OnSpeedUp, but the hold is what claims the payment, and it lasts until
  // the opening has begun.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  // The lock may open by itself while the player is in the bank for the diamonds: then nothing is left to pay for.
  const auto stillUnlocking = Bind(this, [this] { return IsEntered() && _contract && _contract->IsProcessing(); });
  try {
    co_await ChargeSpeedUpCommand{.CurrencyUid = _diamondConfig->Uid(),
                                  .CurrencyCount = GetSpeedUpCost(),
                                  .BoosterUid = BoosterUtility::GetConsumableBoosterUid(*Parent()),
                                  .SpendReason = "speedup",
                                  .SpendObjectName = Model()->Uid(),
                                  .StillWanted = stillUnlocking}
        .Execute();
  } catch (const CancelledError&) {
    // A cancelled charge is an ordinary choice of the player and is not logged; other errors are.
    // Both restore the look, because the bubbles were hidden beforehand.
    ShowLookAfterDeclinedSpeedUp();
    co_return;
  } catch (const std::exception& error) {
    Log::Error(Format("{0} OnSpeedUp: {1}", "ChestState", error.what()));
    ShowLookAfterDeclinedSpeedUp();
    co_return;
  }
  if (!IsEntered()) co_return;
  // Paid for: a reload or a trip before the lid is up finds the chest unlocked.
  _contractPresenter->CompleteContract(_contract);
  _isOpening = true;
  StartOpenChestAnimation(Bind(this, [this] {
    if (IsChestDestroyed()) return;
    HideAll(_speedUpBubblePresenter, _waitBubblePresenter);
    RemoveFromActive();
    // The nearest item is found from Parent(), so this has to come before Collect takes the chest
    // off the map.
    SelectNearestLocationItemCommand{Parent()}.Execute().Forget();
    Collect();
  }));
}

// Unlocking as it was, or, when the lock has opened meanwhile, waiting for the tap that opens it.
void ChestState::ShowLookAfterDeclinedSpeedUp() {
  // After an exit the presenters are disposed and there is nothing left to show.
  if (!IsEntered() || !_contract) return;
  if (_contract->IsProcessing()) _waitBubblePresenter->ShowTarget();
  ShowLookOfContract();
}

void ChestState::GrantLoot() {
  const auto& container = _unlockContractConfig->GetAttachmentContainer();
  const auto attachments = ProcessAttachments(container, Global::Analytics::ChangeResourceReasons::OPEN_CHEST);
  Message::Other::ChestOpened::Publish(Model()->Uid(), attachments);
  // The draw is let go last, since granting has to use the same draw that the fountain showed.
  HoldLootDraw(false);
}

// The chests of one kind share their loot, so a hold that an opening left behind (its chest went with the location)
// is let go, and a stale draw made anew, before the next opening holds it.
void ChestState::HoldLootDraw(bool hold) {
  const auto container = _unlockContractConfig ? _unlockContractConfig->GetAttachmentContainer() : nullptr;
  if (!container) return;
  container->LockRandomAttachment(false);
  // A release ends here, with the draw unlocked but not made anew.
  if (!hold) return;
  container->UpdateRandomAttachment();
  container->LockRandomAttachment(true);
}

void ChestState::ProcessAttachments(const ConsumableAttachments& attachments, const std::string& sourceActionName,
                                    const ConsumableChangeReason&) {
  // The key attachment is a price with a negative count; unfiltered, it would go into
  // AddConsumablesCommand along with the loot.
  const auto loot = GetDropConsumables(attachments);
  if (loot.empty()) return;
  AddConsumablesCommand{
      .Consumables = ToAmounts(loot), .SourceActionName = sourceActionName, .SourceObjectName = Model()->Uid()}
      .Execute()
      .Forget();
}

ConsumableAttachments ChestState::GetDropConsumables(const ConsumableAttachments& attachments) const {
  ConsumableAttachments loot;
  for (const auto& attachment : attachments) {
    const auto config = attachment ? attachment->GetItemConsumableConfig() : nullptr;
    // Of -3 keys, 50 coins and 2 boosters, the last two remain. Attachments that are null or have
    // no consumable config are dropped as well. The fountain and the granting both use this
    // filter, so they agree on what counts as loot.
    if (config && (!_keyConfig || config->Uid() != _keyConfig->Uid())) loot.push_back(attachment);
  }
  return loot;
}

void ChestState::ApplyTool(const Ref<Tool>& tool, const Ref<IToolTarget>&, InteractionMask) {
  if (tool->GetToolType() == ToolType::ChestKey) {
    if (tool->RemainsCounter) {
      tool->RemainsCounter->Initialize(_keyConfig->Uid());
      // With too few keys in reserve the player is offered a purchase and the chest stays as it
      // is; the tool has to be applied again afterwards. A tool without a counter skips this
      // check.
      if (!tool->RemainsCounter->TryReserve(_costKeyCount)) {
        RequestBuyConsumableCommand{
            .Config = _keyConfig, .SourceObject = Model()->Uid(), .AxialPosition = Vector2Int{-1, -1}}
            .Execute()
            .Forget();
        return;
      }
    }
    DoUnlockBeginViaKey(Bind(this, [this] { HideAll(_unlockBubblePresenter); })).Forget();
  } else if (tool->GetToolType() == ToolType::ChestLockpick && IsLockpickAvailable()) {
    DoUnlockBeginViaLockpick(Bind(this, [this] {
      HideAll(_unlockBubblePresenter);
      _waitBubblePresenter->ShowTarget();
    })).Forget();
  }
}

void ChestState::HideBubbles() { HideAll(_speedUpBubblePresenter, _unlockBubblePresenter, _waitBubblePresenter); }

void ChestState::RemoveFromActive() {
  // Matches by object, so a chest that is not listed changes nothing, and the several ways of
  // finishing may each call this.
  std::erase_if(ChestsWithActiveContracts(),
                [this](const Weak<ChestState>& chest) { return chest.Lock().Get() == this; });
}

}  // namespace Tidewell
