/*
 * Runs a free chest and a priced one, which share a view and show a bubble while the explorer is
 * near and no cloud covers them. A tap on the free chest leads through Destroy and the view's
 * timed opening to OnOpened, which removes the item and gives the rewards. A tap on the priced one
 * leads, after a confirm popup if there is one, to TryPresentReward, which pays, stores the
 * payment and credits the rewards before it shows them. Hiding that rewards popup calls
 * GiveReward, which ends the chest. Flags raised before the slow steps keep a second tap from
 * opening or paying again.
 */
#include "game/expeditions/items/expedition_chest_states.h"

#include "base/async/scope_guard.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/render/sprite.h"
#include "engine/world/collider.h"
#include "game/battle_pass/battle_pass_messages.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/expeditions/bubbles/expedition_bubbles.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/objects/location_character_messages.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/content/commands/item_description_commands.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/popups/alerts/alert_popup.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"

namespace Tidewell {

REGISTER_STORED(ExpeditionChestView);
REGISTER_STORED(ExpeditionChestStateConfig);
REGISTER_STORED(ExpeditionPremiumChestStateConfig);

namespace {

constexpr char CHEST_SOURCE[] = "expedition_chest";
// Key in the item's own stored data. Only its presence is tested, and a changed key would make
// chests that are already paid for ask their price again.
constexpr char PAID[] = "paid";

// Whether the explorer stands within `range` tiles of the item's tile, each way.
std::optional<bool> IsNear(const Ref<ITiledLocationLogic>& logic, const ILocationItemModel& model,
                           Vector2Int characterTilePosition, int range) {
  const auto tiles = logic ? logic->LocationTilesModule() : nullptr;
  // No tiles means no answer rather than far away, and the callers then leave the bubble as it is.
  if (!tiles) return std::nullopt;
  const Vector2Int tile = tiles->GetTilePosition(model.AxialPosition());
  // The area is a square and its edge counts. With the chest on (5, 5) and a range of 1, an
  // explorer on (6, 4) is near and one on (7, 5) is not.
  return std::abs(tile.X - characterTilePosition.X) <= range && std::abs(tile.Y - characterTilePosition.Y) <= range;
}

std::optional<Vector2Int> CharacterTilePosition(const Ref<ITiledLocationLogic>& logic) {
  const auto character = logic ? logic->CharacterModule() : nullptr;
  if (!character) return std::nullopt;
  return character->TilePosition();
}

// The bubble is only prepared here; it appears when a state calls ShowTarget.
Ref<BaseCustomizableBubblePresenter> NewChestBubble(const Ref<IView>& view, Action onClick) {
  const auto model = NewBubbleModel<ExpeditionChestBubbleModel>(view, PivotType::Top);
  model->ClickAction = std::move(onClick);
  return New<BaseCustomizableBubblePresenter>(model);
}

}  // namespace

// Switches the view's own collider, which may be missing, together with those handled by the base
// view, so that both agree on whether the chest can be tapped.
void ExpeditionChestView::SetColliderEnabled(bool enabled) {
  if (_collider) _collider->SetEnabled(enabled);
  SetEnableColliders(enabled);
}

void ExpeditionChestView::TriggerStart() {
  if (!_skeletonAnimation || _startAnimationName.empty()) return;
  SetColliderEnabled(true);
  _skeletonAnimation->State()->SetAnimation(0, _startAnimationName, false);
  // Queued on the same track behind the start animation, so the chest settles into the looping
  // static one without a further call.
  _skeletonAnimation->State()->AddAnimation(0, _staticAnimationName, true, 0);
}

void ExpeditionChestView::TriggerKick() {
  if (!_skeletonAnimation) return;
  SetColliderEnabled(true);
  _skeletonAnimation->State()->SetAnimation(0, _kickAnimationName, false);
  _skeletonAnimation->State()->AddAnimation(0, _staticAnimationName, true, 0);
}

void ExpeditionChestView::TriggerStatic() {
  if (!_skeletonAnimation) return;
  SetColliderEnabled(true);
  _skeletonAnimation->State()->SetAnimation(0, _staticAnimationName, true);
}

void ExpeditionChestView::TriggerOpen() {
  // Comes before the skeleton is looked at, so an opening chest stops taking taps even when it has
  // nothing to animate.
  SetColliderEnabled(false);
  if (_skeletonAnimation) _skeletonAnimation->State()->SetAnimation(0, _openAnimationName, false);
}

void ExpeditionChestView::TriggerOpen(Action onComplete) {
  TriggerOpen();
  // The lambda and its arguments are taken by value, so they live in the coroutine after this
  // method has returned. The callback goes by the clock and not by the animation's end, so it
  // comes even without a skeleton.
  [](this auto, float seconds, Action then) -> Task<> {
    co_await Delay(FromSeconds(seconds), Session::Token());
    then();
  }(_openDuration, std::move(onComplete))
                                                   .Forget();
}

// The free chest.

Ref<IState> ExpeditionChestStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<ExpeditionChestState>(model, item);
}

std::vector<Ref<BaseAttachment>> ExpeditionChestState::GetAttachments() {
  return Config().GetAttachmentContainer()->GetAttachments();
}

Task<> ExpeditionChestState::OnPrepare() {
  co_await BaseState::OnPrepare();
  // Loaded ahead, so that the bubble can be shown as soon as the explorer comes near.
  co_await PreloadBubbleTemplate<ExpeditionChestBubbleModel>();
}

// The map's logic sets what the fog hides as it starts; the chest waits for it to know whether it is in sight.
Task<> ExpeditionChestState::OnEnter() {
  const Ref<ILocationLogicProvider> logic = co_await Session::Provider::RunAndGet<ILocationLogicProvider>();
  // The state may have been left during the wait, and then nothing must be created or subscribed.
  if (!IsEntered()) co_return;
  _tiledLocationLogicProvider = As<ITiledLocationLogic>(logic);
  _bubblePresenter = NewChestBubble(_view, Bind(this, &ExpeditionChestState::OnViewClick));

  // Has to come before the check below and before any message is handled, as both go by
  // VisibleAlpha.
  if (_tiledLocationLogicProvider && Parent())
    SetVisibleAlpha(_tiledLocationLogicProvider->GetLocationItemVisibility(Parent()));
  // One that is in the open already never plays its coming out.
  if (Config().StartAnimationWhenCloudsUncover() && VisibleAlpha() >= 1) _isAnimationPlayed = true;

  CompositeDisposable += _view->ClickEvent().Subscribe(this, &ExpeditionChestState::OnViewClick);
  // A covered chest with a start animation is given none here; PlayStartAnimation plays it when
  // the clouds uncover the chest.
  if (!Config().StartAnimationWhenCloudsUncover() || _isAnimationPlayed) _view->TriggerStatic();

  using Message::LocationCharacter::TilePositionChanged;
  CompositeDisposable += TilePositionChanged::Subscribe(this, [this](const TilePositionChanged& moved) {
    if (Heeds()) UpdateBubble(moved.TilePosition);
  });
  CompositeDisposable += Message::Clouds::Update::Subscribe(this, [this] {
    if (!Heeds()) return;
    UpdateBubbleFromCharacter();
    PlayStartAnimation();
  });
  using Message::Location::Transition;
  // An explorer who already stands by the chest sends no move, so entering the location has to
  // check the distance for itself.
  CompositeDisposable += Transition::Subscribe(this, [this](const Transition& transition) {
    if (Heeds() && transition.TransitionType == LocationStateTransition::Enter) UpdateBubbleFromCharacter();
  });
  co_return;
}

// The timed opening may still reach OnOpened after this, which is why OnOpened uses neither of the
// fields emptied here.
void ExpeditionChestState::OnExit() {
  if (const auto presenter = std::exchange(_bubblePresenter, nullptr)) presenter->Dispose();
  _tiledLocationLogicProvider = nullptr;
}

// A chest partly under cloud, say at alpha 0.5, counts as unseen, and one that is being opened no
// longer changes its bubble or animation.
bool ExpeditionChestState::Heeds() const { return !_inOpening && VisibleAlpha() >= 1; }

void ExpeditionChestState::UpdateBubbleFromCharacter() {
  if (const auto position = CharacterTilePosition(_tiledLocationLogicProvider)) UpdateBubble(*position);
}

void ExpeditionChestState::UpdateBubble(Vector2Int characterTilePosition) {
  // IsNear counts its edge in, so 1 is taken off to mean nearer than the range. With a range of 2,
  // the bubble shows at one tile and hides at two.
  const auto near = IsNear(_tiledLocationLogicProvider, *Model(), characterTilePosition, SHOW_BUBBLE_RANGE - 1);
  if (!near || !_bubblePresenter) return;
  *near ? _bubblePresenter->ShowTarget() : _bubblePresenter->HideTarget();
}

void ExpeditionChestState::PlayStartAnimation() {
  if (!Config().StartAnimationWhenCloudsUncover() || !Heeds() || _isAnimationPlayed) return;
  _view->TriggerStart();
  _isAnimationPlayed = true;
}

void ExpeditionChestState::OnViewClick() {
  // Tested here as well as in Destroy, so that a second tap doesn't repeat the click sound.
  if (_inOpening) return;
  PlaySound(Config().ClickClip());
  Destroy();
}

void ExpeditionChestState::Destroy() {
  // Reads and raises the flag in one step, so only the first call goes on, whether it comes from a
  // tap or from other code.
  if (std::exchange(_inOpening, true)) return;
  if (_bubblePresenter) _bubblePresenter->HideTarget();
  PlaySound(Config().RemoveClip());
  // The callback holds the state until the opening has had its time, so the rewards are still
  // given if the item lets go of the state meanwhile.
  const Ref<ExpeditionChestState> held = this;
  _view->TriggerOpen([held] { held->OnOpened(); });
}

// The item may be gone by now; its rewards are still this state's to give.
void ExpeditionChestState::OnOpened() {
  const Ref<ILocationItem> item = Parent();
  const std::string uid = Model()->Uid();
  // Removes the item only when no exit point is set for this state; otherwise what becomes of the
  // item is left to InvokeExit.
  if (!HasExitStatePoint() && item) RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
  InvokeExit(ExpeditionChestExitPoint::Destroyed);
  const ConsumableAttachments given = ProcessAttachments(Config().GetAttachmentContainer(), CHEST_SOURCE);
  Message::Other::ChestOpened::Publish(uid, given);
  Message::BattlePass::Task::ResourcesChanged changed;
  // One entry for each attachment given, without adding up: 5 and 10 of the same consumable make
  // two entries, not one of 15.
  for (const auto& attachment : given)
    changed.Consumables.push_back({attachment->GetConsumableConfig(), attachment->Count()});
  Message::BattlePass::Task::ResourcesChanged::Publish(changed);
}

// The premium chest.

Ref<IState> ExpeditionPremiumChestStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<ExpeditionPremiumChestState>(model, item);
}

std::vector<AssetUid> ExpeditionPremiumChestStateConfig::GetConfigAssets() const {
  return SetAssets({RemoveClip(), ClickClip(), _confirmPopupReference, _popupReference});
}

std::vector<Ref<BaseAttachment>> ExpeditionPremiumChestState::GetAttachments() {
  return Config().GetAttachmentContainer()->GetAttachments();
}

ExpeditionConsumableInfo ExpeditionPremiumChestState::GetConsumableInfo() const {
  const ConsumableInfo& cost = Config().CostConsumableInfo();
  return {GetIcon(cost), cost.Count};
}

Task<> ExpeditionPremiumChestState::OnPrepare() {
  // Makes the view itself instead of going through the base OnPrepare as the free chest does, so
  // _view has to be set here.
  _view = co_await CreateView<ExpeditionChestView>(Config().ViewReference());
  // A price below 1 takes the plain chest bubble. OnEnter makes the same test, and the two must
  // agree, or the bubble it creates is not the one preloaded here.
  if (Config().CostConsumableInfo().Count < 1) co_return co_await PreloadBubbleTemplate<ExpeditionChestBubbleModel>();
  co_await PreloadBubbleTemplate<ExpeditionConsumableBubbleModel>();
}

Task<> ExpeditionPremiumChestState::OnEnter() {
  _locationLogicProvider = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  if (Config().CostConsumableInfo().Count < 1) {
    _bubblePresenter = NewChestBubble(_view, Bind(this, &ExpeditionPremiumChestState::OnViewClick));
  } else {
    const auto model = NewBubbleModel<ExpeditionConsumableBubbleModel>(_view, PivotType::Top);
    // Asked for through a callback and answered at once, hence the finished task around a plain
    // value.
    model->GetConsumableInfo =
        Bind(this, [this] { return Task<ExpeditionConsumableInfo>::FromResult(GetConsumableInfo()); });
    model->ClickAction = Bind(this, &ExpeditionPremiumChestState::OnViewClick);
    model->IsAutoConfirmed = [] { return true; };
    _bubblePresenter = New<BaseCustomizableBubblePresenter>(model);
  }

  // Waited for before the chest takes taps, because a tap that finds no rewards leads nowhere.
  _rewards = co_await GetRewards();
  if (!IsEntered()) co_return;
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &ExpeditionPremiumChestState::OnViewClick);
  _view->TriggerStatic();

  const auto popup = New<GiveRewardsFromChestPopupModel>();
  popup->Rewards = _rewards;
  popup->AutoPickUpPurchase = true;
  popup->RewardScreenChestSkin = Config().RewardScreenChestSkin();
  popup->OnHide += Bind(this, &ExpeditionPremiumChestState::GiveReward);
  _giveRewardsPopupPresenter =
      New<SimpleUiElementPresenter<GiveRewardsFromChestPopupModel>>(popup, Config().PopupReference());

  // Without a confirm popup the presenter stays null, and OnViewClick goes straight to payment.
  if (Config().ConfirmPopupReference().IsSet()) {
    const auto confirm = New<AlertPopupModel>();
    // Only Ok leads to the payment; closing the popup any other way starts nothing here.
    confirm->Ok = Bind(this, [this] { TryPresentReward().Forget(); });
    confirm->Icon = Config().Icon();
    confirm->ButtonTextKey = std::to_string(Config().CostConsumableInfo().Count);
    confirm->HeaderTextKey = Config().HeaderText();
    confirm->MessageTextKey = Config().MessageText();
    _confirmPopupPresenter = New<SimpleUiElementPresenter<AlertPopupModel>>(confirm, Config().ConfirmPopupReference());
  }

  using Message::LocationCharacter::TilePositionChanged;
  CompositeDisposable += TilePositionChanged::Subscribe(this, [this](const TilePositionChanged& moved) {
    // The bubble was hidden when payment began, and a move of the explorer must not bring it back
    // while the chest is paid for or open.
    if (VisibleAlpha() >= 1 && !IsOpening()) UpdateBubble(moved.TilePosition);
  });
  CompositeDisposable += Message::Clouds::Update::Subscribe(this, [this] {
    if (VisibleAlpha() < 1 || IsOpening()) return;
    if (const auto position = CharacterTilePosition(_locationLogicProvider)) UpdateBubble(*position);
  });
}

void ExpeditionPremiumChestState::OnExit() {
  _locationLogicProvider = nullptr;
  DisposeAll(_bubblePresenter, _confirmPopupPresenter, _giveRewardsPopupPresenter);
}

// The result can be shorter than the list of attachments: one without a config is logged and left
// out, and one whose item config doesn't load is left out silently. CreditRewards goes by this
// list, so what is missing is neither shown nor credited.
Task<std::vector<Ref<IItemAttachment>>> ExpeditionPremiumChestState::GetRewards() {
  std::vector<Ref<IItemAttachment>> rewards;
  for (const auto& attachment : GetAttachmentsOf<IConsumableAttachment>()) {
    const Ref<IConsumableConfig> config = attachment->GetConsumableConfig();
    if (!config) {
      Log::Warning("Reward config error! 'IConsumableAttachment' has empty 'ConsumableConfig'");
      continue;
    }
    if (const auto item = co_await TryLoadItemConfigCommand(config->Uid()).Execute())
      rewards.push_back(New<ItemAttachment>(item, attachment->Count()));
  }
  co_return rewards;
}

void ExpeditionPremiumChestState::UpdateBubble(Vector2Int characterTilePosition) {
  // The range is passed whole, unlike the free chest's, so at two tiles the bubble still shows and
  // at three it hides.
  const auto near = IsNear(_locationLogicProvider, *Model(), characterTilePosition, SHOW_BUBBLE_RANGE);
  if (!near || !_bubblePresenter) return;
  *near ? _bubblePresenter->ShowTarget() : _bubblePresenter->HideTarget();
}

void ExpeditionPremiumChestState::OnViewClick() {
  // Covers a payment under way as well as a rewards popup already shown.
  if (IsOpening()) return;
  if (_bubblePresenter) _bubblePresenter->HideTarget();
  if (_rewards.empty()) return;
  // One paid for already asks nothing more: it only shows its box again.
  if (!_confirmPopupPresenter || IsPaid()) return TryPresentReward().Forget();
  _confirmPopupPresenter->ShowTarget();
}

// Paid for, the rewards are the player's at once; the popup only shows them, and its close takes the chest away.
Task<> ExpeditionPremiumChestState::TryPresentReward() {
  if (_isOpening) co_return;
  // The hold lasts until this coroutine ends, by whatever way out, so a second call during the
  // payment gets none and leaves.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  if (_bubblePresenter) _bubblePresenter->HideTarget();
  // With nothing to give, the chest goes away without being charged for.
  if (_rewards.empty()) {
    _isOpening = true;
    co_return InvokeExit(ExpeditionPremiumExitPoint::Destroyed);
  }
  PlaySound(Config().RemoveClip());
  const ConsumableInfo& cost = Config().CostConsumableInfo();
  if (!IsPaid()) {
    // A price that names no consumable spends nothing, and the chest then goes on as paid.
    if (cost.ItemConsumableConfig)
      co_await SpendConsumablesCommand{.Consumables = {cost},
                                       .SpendReason = "temp_chest_open",
                                       .SpendObjectName = Model()->Uid(),
                                       .StillWanted = WhileOnTheMap()}
          .Execute();
    // A game closed with the rewards popup open finds the chest paid for and its rewards given.
    Model()->Data().Set(PAID, true);
    // Waited for before the crediting, so that rewards are credited only once the payment is on
    // record. A chest entered again later then finds the mark and credits nothing more.
    co_await StoreLocationItemModel(Model());
    CreditRewards();
  }
  // If the state was left during the payment, the rewards have been credited above and only the
  // showing is dropped.
  if (!IsEntered()) co_return;
  // Raised while the payment hold still lasts, so IsOpening has no moment of false between the
  // two.
  _isOpening = true;
  _view->TriggerOpen();
  _giveRewardsPopupPresenter->ShowTarget();
}

bool ExpeditionPremiumChestState::IsPaid() const { return Model()->Data().Find(PAID) != nullptr; }

void ExpeditionPremiumChestState::CreditRewards() {
  // The flag goes up on the first call even when there is nothing to credit, so later calls do
  // nothing.
  if (std::exchange(_rewardsCredited, true) || _rewards.empty()) return;
  std::vector<ConsumableAmount> amounts;
  // A reward whose item config is not a consumable is left out of the credit.
  for (const auto& reward : _rewards)
    if (const auto config = As<IConsumableConfig>(reward->ItemConfig())) amounts.push_back({config, reward->Count()});
  AddConsumablesCommand{
      .Consumables = std::move(amounts), .SourceActionName = CHEST_SOURCE, .SourceObjectName = Model()->Uid()}
      .Execute()
      .Forget();
}

void ExpeditionPremiumChestState::GiveReward() {
  // Holds the state to the end of the method, since removing the item or taking the exit may drop
  // other references to it.
  const Ref<ExpeditionPremiumChestState> held = this;
  const Ref<ILocationItem> item = Parent();
  // The popup is shown only after the payment mark is set, so on that way nothing is credited
  // here. This serves a call that comes without a payment.
  if (!IsPaid()) CreditRewards();
  if (!HasExitStatePoint() && item) RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
  InvokeExit(ExpeditionPremiumExitPoint::Destroyed);
}

}  // namespace Tidewell
