/*
 * Handles the goal chest, the priced chest and the on-screen chest of an underwater map, from
 * entering their states to handing out the contents. A chest that can be opened first reads its
 * rewards asynchronously, then checks that its state is still entered, and takes taps only after
 * that. The goal chest plays its opening, runs the completion command, which can wait on a reward
 * popup, and then processes the rewards. The priced chest works in two halves joined by
 * _presented: TryPresentReward shows the popup, and the popup's OnHide leads to GiveRewardAsync,
 * which charges and grants. The long coroutines keep a Ref to their own state, because the state
 * can be left while they wait.
 */
#include "game/events/underwater/items/underwater_chest_states.h"

#include "base/async/task_source.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/canvas/controls/button.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/locations/event_locations_extensions.h"
#include "game/events/locations/i_event_locations_provider.h"
#include "game/events/underwater/configs/underwater_configs.h"
#include "game/events/underwater/module/underwater_location_module.h"
#include "game/expeditions/bubbles/expedition_bubbles.h"
#include "game/expeditions/items/expedition_chest_states.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/lifecycle/try_close_location_map_command.h"
#include "game/location/objects/location_character_messages.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/location/tiles/location_tiles_module.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/data/item_data_entries.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/i_location_items_provider.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/locations/location_model.h"
#include "game/services/content/commands/asset_references.h"
#include "game/services/content/commands/item_description_commands.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"

namespace Tidewell {

REGISTER_STORED(UnderwaterFinalChestStateConfig);
REGISTER_STORED(UnderwaterFinalChestView);
REGISTER_CHECKED_STORED(UnderwaterPremiumChestStateConfig);
REGISTER_STORED(UnderwaterChestUiElement);

namespace {

// Null means that the session has no event locations provider or that no underwater location was
// found in it; both callers take null as no dive.
Ref<IUnderwaterLocationModule> StartedDive() {
  const auto provider = Session::Provider::TryGet<IEventLocationsProvider>();
  return provider ? EventLocationsExtensions::GetLocation<IUnderwaterLocationModule>(*provider, {}) : nullptr;
}

}  // namespace

// The map's completion.

Task<> TryUnderwaterCompleteLocationCommand::Execute(this TryUnderwaterCompleteLocationCommand self) {
  // The config is loaded before the map is completed, because it names the popup: if the load
  // fails, the command ends with the map untouched.
  const auto shared = co_await TryLoadAssetCommand<IUnderwaterConfig>().Execute();
  if (!shared) co_return;
  const auto module = StartedDive();
  if (!module || !co_await module->TryCompleteLocationMap()) co_return;
  // With no rewards the map has still been completed above, but no popup is made, so the OnHide
  // handler that closes the map is never set up.
  if (self._rewards.empty()) co_return;

  const auto popup = New<GiveRewardsFromChestPopupModel>();
  // The popup lists ItemAttachment, so each reward is wrapped anew with its config and count. Null
  // entries are skipped, and the caller's own attachments are not changed.
  for (const auto& reward : self._rewards)
    if (reward) popup->Rewards.push_back(New<ItemAttachment>(reward->GetItemConsumableConfig(), reward->Count()));
  // The popup gets a copy of this source while the last line awaits the task of the local one, so
  // both copies have to share one completion.
  const TaskSource<> pickedUp;
  popup->PickUpCompletionSource = pickedUp;
  // Hooked up before the popup is shown, so that even an early close is noticed. The lambda
  // captures nothing and can therefore run after this coroutine has ended.
  popup->OnHide += [] { TryCloseLocationMapCommand{}.Execute().Forget(); };
  const auto handler = co_await ShowElementCommand(popup, true, shared->FinalChestPopupReference()).Execute();
  // Without a popup there is nothing to pick up.
  if (!handler) co_return;
  co_await pickedUp.GetTask();
}

// The final chest.

UnderwaterFinalChestStateConfig::UnderwaterFinalChestStateConfig()
    : _attachmentContainer(New<Tidewell::AttachmentContainer>()) {}

Ref<IState> UnderwaterFinalChestStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<UnderwaterFinalChestState>(model, item);
}

// Loops the clip on track 0. A missing skeleton or an empty clip name leaves the view as it is.
void UnderwaterFinalChestView::Play(const std::string& animation) {
  if (_animation && !animation.empty()) _animation->State()->SetAnimation(0, animation, true);
}

void UnderwaterFinalChestView::TriggerIdle() { Play(_idleAnimation); }

void UnderwaterFinalChestView::TriggerOpened() { Play(_openedAnimation); }

Task<> UnderwaterFinalChestView::TriggerOpen() {
  if (!_animation || _openAnimation.empty() || _openedAnimation.empty()) co_return;
  _animation->State()->SetAnimation(0, _openAnimation, false);
  // Queued behind the one-shot clip on the same track; a second SetAnimation here would cut the
  // opening off.
  _animation->State()->AddAnimation(0, _openedAnimation, true, 0);
  // The wait comes from _openDuration and not from the clip: with the default of 1, a clip of 2.5
  // seconds lets the caller go on after 1 second. Change both together.
  co_await Delay(FromSeconds(_openDuration), Session::Token());
}

// Just one of _fakeView and _normalView is set, and _view points to the same object. Code that
// needs the animated view tests _normalView, which stays null for a fake chest.
Task<> UnderwaterFinalChestState::OnPrepare() {
  if (Config().ChestType() == UnderwaterFinalChestType::Fake) {
    _fakeView = co_await CreateView<ExpeditionChestView>(Config().ViewReference());
    _view = _fakeView;
  } else {
    _normalView = co_await CreateView<UnderwaterFinalChestView>(Config().ViewReference());
    _view = _normalView;
  }
}

Task<> UnderwaterFinalChestState::OnEnter() {
  const Ref<UnderwaterFinalChestState> held = this;
  if (Config().ChestType() == UnderwaterFinalChestType::Fake) {
    // Drops what an earlier entry may have subscribed, so that entering again does not double the
    // handlers.
    _disposable = {};
    _disposable += Message::Location::Transition::Subscribe(
        this,
        [this](const Message::Location::Transition& transition) {
          if (transition.TransitionType == LocationStateTransition::Enter) CheckState();
        },
        0);
    // Copied into the lambda, so the comparison does not go back to the config for each created
    // item.
    const std::string appearUid = Config().AppearItemUid();
    _disposable += Message::LocationItem::Created::Subscribe(
        this,
        [this, appearUid](const Message::LocationItem::Created& created) {
          if (created.LocationItemModel && created.LocationItemModel->Uid() == appearUid) CheckState();
        },
        0);
    // The awaited item may have been there before the subscriptions were made, and then no Created
    // message would come for it.
    CheckState();
    co_return;
  }

  // The rewards must be in place before the tap is subscribed, since Destroy takes its list from
  // this field.
  _rewardsAttachments = co_await GetRewardsAttachments();
  if (!IsEntered() || !_normalView) co_return;
  Config().Opened() ? _normalView->TriggerOpened() : _normalView->TriggerIdle();
  CompositeDisposable += _normalView->ClickEvent().Subscribe(this, &UnderwaterFinalChestState::OnViewClick);
}

// Only the fake chest fills _disposable; the tap subscription of a normal chest is held in
// CompositeDisposable.
void UnderwaterFinalChestState::OnExit() { _disposable = {}; }

// Runs on entry, on a location transition and when the awaited item is created. It looks the item
// up afresh each time, so an extra call does no harm.
void UnderwaterFinalChestState::CheckState() {
  if (!IsEntered()) return;
  const auto provider = Session::Provider::TryGet<ILocationItemsProvider>();
  if (!provider) return;
  const auto found = provider->TryGetLocationItems(Config().AppearItemUid());
  if (!found.empty()) {
    // Cleared before the exit, so that a message raised while leaving does not lead back here and
    // exit a second time.
    _disposable = {};
    InvokeExit(UnderwaterFinalChestExitPoint::Appear);
  }
}

// The container's goods come first, then those that the item's data gives for its current state.
// Equal goods are not merged: 5 in the container and 3 in the data make two entries. A uid without
// a consumable config is skipped.
Task<std::vector<Ref<IItemConsumableAttachment>>> UnderwaterFinalChestState::GetRewardsAttachments() {
  std::vector<Ref<IItemConsumableAttachment>> rewards;
  for (const auto& attachment : Config().AttachmentContainer()->GetAttachments())
    if (const auto consumable = As<IItemConsumableAttachment>(attachment)) rewards.push_back(consumable);
  if (const auto entry = TryGetData<DataGive>(*Model(), Model()->State()))
    for (const auto& reward : entry->Items())
      if (const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(reward.Uid()))
        rewards.push_back(New<ItemConsumableAttachment>(config, reward.Count()));
  co_return rewards;
}

// The container's goods are left out of the first loop because _rewardsAttachments already holds
// them. A container with goods A and another attachment B, plus C from the item's data, gives B,
// A, C. Until OnEnter has read the rewards, only B is listed.
std::vector<Ref<BaseAttachment>> UnderwaterFinalChestState::GetAttachments() {
  std::vector<Ref<BaseAttachment>> all;
  for (const auto& attachment : Config().AttachmentContainer()->GetAttachments())
    if (!As<IItemConsumableAttachment>(attachment)) all.push_back(attachment);
  for (const auto& reward : _rewardsAttachments)
    if (const auto attachment = As<BaseAttachment>(reward)) all.push_back(attachment);
  return all;
}

void UnderwaterFinalChestState::OnViewClick() {
  if (Config().Opened()) return TryCloseLocationMapCommand{}.Execute().Forget();
  Destroy().Forget();
}

// Opens once: the map is completed, its popup shows what the chest holds, and once picked up the goods are the
// player's. A step that fails ends the opening there.
Task<> UnderwaterFinalChestState::Destroy() {
  const Ref<UnderwaterFinalChestState> held = this;
  // The flag is set by the test itself and is not reset, so a second tap during the animation
  // returns here.
  if (std::exchange(_opening, true) || !_normalView) co_return;
  CompositeDisposable = {};
  co_await _normalView->TriggerOpen();
  // If the session ended while the clip ran, this throws and the map is not completed. The check
  // after the command does the same for the grant.
  Session::Token().ThrowIfCancelled();
  if (Config().Opened()) co_return;
  // One copy serves both the popup and the grant, so what is shown and what is given stay the same
  // even if the field changes during the waits.
  const auto rewards = _rewardsAttachments;
  co_await TryUnderwaterCompleteLocationCommand(rewards).Execute();
  Session::Token().ThrowIfCancelled();
  if (!IsEntered()) co_return;
  ProcessAttachments(rewards, "destroy");
  // Without an exit point the item is removed from the map; with one it stays. InvokeExit is
  // called in both cases.
  if (!HasExitStatePoint())
    if (const auto item = Parent()) RemoveLocationItemCommand{GetContext(), {item}, false}.Execute().Forget();
  InvokeExit(UnderwaterFinalChestExitPoint::Opened);
}

// The premium chest.

Ref<IState> UnderwaterPremiumChestStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<UnderwaterPremiumChestState>(model, item);
}

std::vector<AssetUid> UnderwaterPremiumChestStateConfig::GetConfigAssets() const {
  return SetAssets({_popupReference, _confirmPopupReference, _bubblePrefabReference});
}

// Gathers every missing reference instead of stopping at the first: with only the reward popup
// set, two messages come back. An empty list means that all three are set.
std::vector<std::string> UnderwaterPremiumChestStateConfig::Validate() const {
  std::vector<std::string> errors;
  if (!_popupReference.IsSet()) errors.emplace_back("_popupReference is not set");
  if (!_confirmPopupReference.IsSet()) errors.emplace_back("_confirmPopupReference is not set");
  if (!_bubblePrefabReference.IsSet()) errors.emplace_back("_bubblePrefabReference is not set");
  return errors;
}

// The count is the price and not what the player owns.
ExpeditionConsumableInfo UnderwaterPremiumChestState::GetConsumableInfo() const {
  const ConsumableInfo& cost = Config().CostConsumableInfo();
  return {GetIcon(cost), cost.Count};
}

// Also false before OnEnter has built the bubble and after TryPresentReward has thrown it away.
bool UnderwaterPremiumChestState::IsBubbleVisible() const { return _bubblePresenter && _bubblePresenter->IsVisible(); }

Task<> UnderwaterPremiumChestState::OnEnter() {
  const Ref<UnderwaterPremiumChestState> held = this;
  // Null when the current location is not a tiled one; UpdateBubble and the clouds handler both
  // test for that, and the bubble then stays as it is.
  _locationLogicProvider = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  _bubblePresenter = New<BaseCustomizableBubblePresenter>(CreateBubbleModel(), Config().BubblePrefabReference());

  _rewards = co_await GetRewards();
  if (!IsEntered()) co_return;
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &UnderwaterPremiumChestState::OnClick);

  const auto popup = New<GiveRewardsFromChestPopupModel>();
  // The popup gets its own copy of the list, so it has to be filled after the rewards are read.
  popup->Rewards = _rewards;
  popup->AutoPickUpPurchase = true;
  // Closing the popup is what starts the payment and the grant, through GiveReward.
  popup->OnHide += Bind(this, &UnderwaterPremiumChestState::GiveReward);
  _giveRewardsPopupPresenter =
      New<SimpleUiElementPresenter<GiveRewardsFromChestPopupModel>>(popup, Config().PopupReference());

  const auto confirm = New<AlertPopupModel>();
  confirm->Ok = Bind(this, [this] { TryPresentReward().Forget(); });
  // The button shows the bare price as its text: a count of 3 becomes "3".
  confirm->ButtonTextKey = std::to_string(Config().CostConsumableInfo().Count);
  if (const auto& key = Config().CostConsumableInfo().ItemConsumableConfig) confirm->Icon = key->Icon();
  _confirmPopupPresetner = New<SimpleUiElementPresenter<AlertPopupModel>>(confirm, Config().ConfirmPopupReference());

  using Message::LocationCharacter::TilePositionChanged;
  // Follows the character's moves, but only while the chest is fully visible.
  CompositeDisposable += TilePositionChanged::Subscribe(
      this,
      [this](const TilePositionChanged& moved) {
        if (VisibleAlpha() >= 1) UpdateBubble(moved.TilePosition);
      },
      0);
  // Clouds can clear while the character already stands beside the chest. No move message would
  // follow then, so its current position is checked here.
  CompositeDisposable += Message::Clouds::Update::Subscribe(
      this,
      [this] {
        if (VisibleAlpha() < 1 || !_locationLogicProvider) return;
        if (const auto character = _locationLogicProvider->CharacterModule()) UpdateBubble(character->TilePosition());
      },
      0);
}

// A free chest shows the plain chest bubble; one with a price, the keys it takes.
Ref<BaseUiElementModel> UnderwaterPremiumChestState::CreateBubbleModel() {
  if (Config().CostConsumableInfo().Count < 1) {
    const auto model = NewBubbleModel<ExpeditionChestBubbleModel>(_view, PivotType::Top);
    model->ClickAction = Bind(this, &UnderwaterPremiumChestState::OnClick);
    return model;
  }
  const auto model = NewBubbleModel<ExpeditionConsumableBubbleModel>(_view, PivotType::Top);
  // Passed as a function, so the price is read when the bubble asks for it. The answer is ready at
  // once and is only wrapped in a finished task.
  model->GetConsumableInfo =
      Bind(this, [this] { return Task<ExpeditionConsumableInfo>::FromResult(GetConsumableInfo()); });
  model->ClickAction = Bind(this, &UnderwaterPremiumChestState::OnClick);
  return model;
}

// The bubble presenter may already be null here, because TryPresentReward takes it out of its
// field.
void UnderwaterPremiumChestState::OnExit() {
  DisposeAll(_bubblePresenter, _confirmPopupPresetner, _giveRewardsPopupPresenter);
  _locationLogicProvider = nullptr;
}

// Only goods can be in it; anything else in the item's data is passed over.
Task<std::vector<Ref<IItemAttachment>>> UnderwaterPremiumChestState::GetRewards() {
  // An item without a DataGive entry for its current state gives an empty list, and OnClick then
  // ignores taps on the chest.
  std::vector<Ref<IItemAttachment>> rewards;
  const auto entry = TryGetData<DataGive>(*Model(), Model()->State());
  if (!entry) co_return rewards;
  for (const auto& reward : entry->Items()) {
    const auto config = co_await TryLoadItemConfigCommand(reward.Uid()).Execute();
    // An item config that cannot be loaded is skipped without a message; one that is no consumable
    // is logged as well.
    if (!config) continue;
    if (!As<IConsumableConfig>(config)) {
      Log::Error("[UnderwaterPremiumChestState] " + reward.Uid() + " in " + Model()->Uid() + " is no consumable");
      continue;
    }
    rewards.push_back(New<ItemAttachment>(config, reward.Count()));
  }
  co_return rewards;
}

// The range is a square, not a circle. With the chest on tile (10, 10) and a range of 2, a
// character on (12, 8) shows the bubble, and one on (13, 10) hides it.
void UnderwaterPremiumChestState::UpdateBubble(Vector2Int characterTilePosition) {
  const auto tiles = _locationLogicProvider ? _locationLogicProvider->LocationTilesModule() : nullptr;
  if (!tiles || !_bubblePresenter) return;
  // The item's column and row are turned into tile coordinates first, since the character's
  // position is given in tiles.
  const Vector2Int chest = tiles->GetTilePosition({Model()->Column(), Model()->Row()});
  const bool near = std::abs(characterTilePosition.X - chest.X) <= SHOW_BUBBLE_RANGE &&
                    std::abs(characterTilePosition.Y - chest.Y) <= SHOW_BUBBLE_RANGE;
  near ? _bubblePresenter->ShowTarget() : _bubblePresenter->HideTarget();
}

void UnderwaterPremiumChestState::OnClick() {
  // Taps are ignored without contents, while a payment runs, and from the moment the contents are
  // presented until the popup's close is handled.
  if (_rewards.empty() || _paying.IsBusy() || _presented) return;
  if (Config().CostConsumableInfo().Count != 0) return _confirmPopupPresetner->ShowTarget();
  TryPresentReward().Forget();
}

// Makes sure of the keys, buying those that are missing, and shows the contents; nothing is taken yet.
Task<> UnderwaterPremiumChestState::TryPresentReward() {
  const Ref<UnderwaterPremiumChestState> held = this;
  // Held until the coroutine ends, so a second confirmation during the purchase stops at the next
  // line.
  const auto paying = _paying.TryHold();
  if (!paying || _presented) co_return;
  if (_bubblePresenter) _bubblePresenter->HideTarget();
  if (_rewards.empty()) co_return InvokeExit(UnderwaterPremiumChestExitPoint::Destroyed);
  // Taken out of the field before it is disposed, so later position updates find null and do
  // nothing. The next OnEnter builds a new one.
  if (const auto presenter = std::exchange(_bubblePresenter, nullptr)) presenter->Dispose();

  // On false _presented stays unset and the hold is released, so the chest can be tapped again.
  if (!co_await SpendCost(true)) co_return;
  // Set before the popup appears, because GiveRewardAsync does nothing unless it finds this flag.
  _presented = true;
  _giveRewardsPopupPresenter->ShowTarget();
}

Task<bool> UnderwaterPremiumChestState::SpendCost(bool breakAfterMissingPurchase) {
  const ConsumableInfo& cost = Config().CostConsumableInfo();
  // Without a consumable in the config there is nothing to spend, and the chest counts as paid.
  if (!cost.ItemConsumableConfig) co_return true;
  // A cancelled command arrives here as a value and not as an exception, so callers only have to
  // test the result.
  const bool cancelled = co_await WasCancelled(
      SpendConsumablesCommand{.ConsumableUid = cost.ItemConsumableConfig->Uid(),
                              .ConsumableCount = cost.Count,
                              .SpendReason = Global::Analytics::ChangeResourceReasons::UNDERWATER_CHEST_OPEN,
                              .BreakAfterMissingConsumablePurchase = breakAfterMissingPurchase,
                              .StillWanted = WhileEntered()}
          .Execute());
  co_return !cancelled && IsEntered();
}

// Gives the popup's OnHide event a plain void handler; nobody waits for the coroutine.
void UnderwaterPremiumChestState::GiveReward() { GiveRewardAsync().Forget(); }

// The popup has closed: the keys go, then the contents come, and the chest leaves.
Task<> UnderwaterPremiumChestState::GiveRewardAsync() {
  const Ref<UnderwaterPremiumChestState> held = this;
  const auto paying = _paying.TryHold();
  // Clears the flag as it tests it, so one presentation is paid for at most once. If the hold is
  // refused, the flag is not touched.
  if (!paying || !std::exchange(_presented, false)) co_return;
  // Put together before the first wait and then moved into the command, so the grant does not
  // depend on _rewards still being there.
  std::vector<ConsumableAmount> contents;
  for (const auto& reward : _rewards)
    if (const auto config = As<ItemConsumableConfig>(reward->ItemConfig()))
      contents.push_back({config, reward->Count()});

  // Payment comes before the grant. If it fails, nothing is given, and since _presented is already
  // cleared the chest can be tapped again.
  if (!co_await SpendCost(false)) co_return;
  co_await AddConsumablesCommand{.Consumables = std::move(contents),
                                 .SourceActionName = Global::Analytics::ChangeResourceReasons::UNDERWATER_CHEST_OPEN,
                                 .SourceObjectName = Model()->Uid()}
      .Execute();
  if (!IsEntered()) co_return;
  if (!HasExitStatePoint())
    if (const auto item = Parent()) RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
  InvokeExit(UnderwaterPremiumChestExitPoint::Destroyed);
}

// The screen's chest.

Task<> UnderwaterChestUiElement::OnCreateElement() {
  co_await SimpleUiElement::OnCreateElement();
  if (_button)
    _compositeDisposable += _button->OnClick.Subscribe(this, [] { TryCloseLocationMapCommand{}.Execute().Forget(); });
  // The map may have been completed before this element was created, so the first state is worked
  // out here and not left to the message.
  UpdateVisibility();
  _compositeDisposable += Message::Location::Completed::Subscribe(this, [this] { UpdateVisibility(); }, 0);
}

Task<> UnderwaterChestUiElement::OnDestroyElement() {
  _compositeDisposable = {};
  return SimpleUiElement::OnDestroyElement();
}

// Each missing link hides the chest: no module, a dive that has not started, a model of another
// type, or a map not yet completed.
void UnderwaterChestUiElement::UpdateVisibility() {
  const auto module = StartedDive();
  const auto model = module && module->IsStarted() ? As<ILocationModel>(module->Model()) : nullptr;
  Owner()->SetActive(model && model->GetLocationState() == LocationState::Completed);
}

}  // namespace Tidewell
