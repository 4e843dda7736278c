/*
 * Runs a decoration from ruin through recovery to its restored look. The ruin and the recovery
 * share DecorationBubbleState, which shows or hides a bubble as progress, other UI elements and
 * item states change; a click on the bubble reaches OnBuilding. The ruin then simply exits, while
 * the recovery checks the price, lets the player choose a style, pays, plays the effect and exits
 * with the style's id. The restored decoration opens the same popup on a click, without a price.
 * Callbacks and waits can outlive a state, hence the many checks of IsEntered and of the view.
 */
#include "game/events/decoration/decoration_item_states.h"

#include <concepts>

#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/world/sprite_renderer.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/commands/add_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/decoration/decoration_location_logic.h"
#include "game/events/decoration/decoration_ui_models.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/pivots/pivot.h"
#include "game/narrative/dialog/dialog_popup_model.h"
#include "game/narrative/nodes/shared_data.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/profile/state/state_write_blocker.h"
#include "game/ui/framework/commands/hide_element_command.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/framework/element/ui_element.h"
#include "game/ui/ui_messages.h"

namespace Tidewell {

REGISTER_STORED(DecorationEventItemView);
REGISTER_STORED(DecorationItemStateConfig);
REGISTER_STORED(DestroyableDecorationStateConfig);
REGISTER_STORED(RecoveryStateConfig);
REGISTER_STORED(RecoveredDecorationStateConfig);

void DecorationEventItemView::ChangeSprite(Ref<Sprite> sprite) {
  if (_spriteRenderer) _spriteRenderer->SetSprite(std::move(sprite));
}

void DecorationEventItemView::PlayBuildingEffect() {
  for (const auto& animation : _buildingAnimations) {
    // Empty slots in the list are allowed and skipped.
    if (!animation) continue;
    animation->Owner()->SetActive(true);
    animation->SetLoop(false);
    // Going through the empty name makes the next assignment a change of name, even when this
    // animation was the last one set.
    animation->SetAnimationName("");
    animation->SetAnimationName(BUILDING_ANIMATION_NAME);
  }
}

Ref<IState> DestroyableDecorationStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<DestroyableDecorationState>(model, item);
}

Ref<IState> RecoveryStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<RecoveryState>(model, item);
}

Ref<IState> RecoveredDecorationStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<RecoveredDecorationState>(model, item);
}

namespace {

Ref<IDecorationLocationLogic> DecorationLogic() {
  return LocationLogicProviderExtension::GetLogic<IDecorationLocationLogic>(
      Session::Provider::TryGet<ILocationLogicProvider>());
}

// Packs the style id for an exit, under the key by which the state that follows can look it up.
Ref<SharedData> WithStateId(const std::string& stateId) {
  const auto data = New<SharedData>();
  data->SetValue<std::string>(DecorationEventUtility::STATE_ID_KEY, stateId);
  return data;
}

}  // namespace

// The bubble states.

template <class TConfig>
bool DecorationBubbleState<TConfig>::IsIgnoredElement(const Ref<IUiElementModel>& model,
                                                      const Ref<IUiElement>& element) {
  // Elements on these two roots, and dialog popups, neither hide the bubble nor bring it back.
  // Shown and Hid use the same test, so an element that did not hide the bubble does not restore
  // it either.
  if (element &&
      (element->RootType() == UiElementRootType::Pointer || element->RootType() == UiElementRootType::Bubble))
    return true;
  return Is<DialogPopupModel>(model);
}

template <class TConfig>
Task<> DecorationBubbleState<TConfig>::OnEnter() {
  // May be null outside a decoration location; UpdateBubbleState then shows nothing.
  _decorationLocationProvider = DecorationLogic();
  if (_decorationLocationProvider)
    _subscribe += _decorationLocationProvider->ProgressUpdated().Subscribe(this, [this] { UpdateBubbleState(); });
  // Entering only subscribes. The bubble itself comes from UpdateBubbleState, which progress, a
  // hidden element or the state switch of an item sets off.
  _subscribe += Message::Ui::Element::Shown::Subscribe(this, [this](const Message::Ui::Element::Shown& shown) {
    if (!IsIgnoredElement(shown.ElementModel, shown.Element)) HideBubble();
  });
  _subscribe += Message::Ui::Element::Hid::Subscribe(this, [this](const Message::Ui::Element::Hid& hid) {
    if (!IsIgnoredElement(hid.ElementModel, hid.Element)) UpdateBubbleState();
  });
  _subscribe += Message::LocationItem::State::Switched::Subscribe(
      this, [this](const Message::LocationItem::State::Switched&) { UpdateBubbleState(); });
  co_return;
}

template <class TConfig>
void DecorationBubbleState<TConfig>::OnExit() {
  HideBubble();
  _subscribe.Clear();
  // With no provider, a late call of UpdateBubbleState returns at its first check.
  _decorationLocationProvider = nullptr;
}

template <class TConfig>
void DecorationBubbleState<TConfig>::UpdateBubbleState() {
  // Safe to call from several events in a row: a bubble that is already marked as shown is not
  // built twice.
  if (_bubbleShowed || HoldsBubble() || !this->IsEntered() || !_decorationLocationProvider) return;
  const auto* stage = _decorationLocationProvider->CurrentProgressStage();
  if (!stage) return;
  const std::string& uid = this->Model()->Uid();
  // A cleared decoration keeps its bubble when the stage moves on: clearing the last ruin of a stage opens the next
  // one, and that decoration must still be restorable.
  if constexpr (std::same_as<TConfig, RecoveryStateConfig>)
    _bubbleShowed = _decorationLocationProvider->IsStageReached(uid);
  else
    _bubbleShowed = std::ranges::any_of(*stage, [&uid](const auto& config) { return config && config->Uid() == uid; });
  // The mark is set before the bubble is built, so an update that arrives while it is being shown
  // finds it set and returns.
  if (_bubbleShowed) ShowBubble();
}

template <class TConfig>
void DecorationBubbleState<TConfig>::ShowBubble() {
  _bubbleModel = CreateRecoveryBubbleModel();
  // Stays empty unless the decoration is part of a tutorial, which may bring a bubble view of its
  // own.
  AssetReference overrideView;
  if (this->Config().IsTutorialElement()) overrideView = this->Config().OverridedRecoveryBubbleObject();
  ShowElementCommand(_bubbleModel, false, overrideView).Execute().Forget();
}

template <class TConfig>
Ref<RecoveryDecorationBubbleModel> DecorationBubbleState<TConfig>::CreateRecoveryBubbleModel() {
  const auto& itemConfig = this->Config().ItemConfig();
  const auto model = New<RecoveryDecorationBubbleModel>();
  model->ItemUid = this->Model()->Uid();
  const Ref<DecorationEventItemView> view = this->_view;
  // The pivots are looked up at each call rather than stored, and the callbacks hold the view, not
  // the state. Once the view is gone they answer null.
  model->GetPivot = [view] {
    return Alive(view) ? view->GetPivot(PivotType::Center, INITIAL_BUBBLE_PIVOT_ID) : nullptr;
  };
  model->OnClickPositionPivot = [view] {
    return Alive(view) ? view->GetPivot(PivotType::Center, ON_CLICK_BUBBLE_PIVOT_ID) : nullptr;
  };
  if (itemConfig) {
    model->ItemIcon = itemConfig->RecoveryBubbleIcon();
    // Clearing a ruin costs nothing: its bubble says so, rather than show the restoration's price that comes after,
    // which a player short of it would take for the cost of the clearing.
    if constexpr (std::same_as<TConfig, RecoveryStateConfig>) model->Price = itemConfig->Price();
  }
  model->OnBuilding = Bind(this, [this](std::function<void()> collapse) { OnBuilding(std::move(collapse)); });
  return model;
}

template <class TConfig>
void DecorationBubbleState<TConfig>::HideBubble() {
  // The mark makes a repeated call harmless, and clearing it is what lets UpdateBubbleState show a
  // bubble again.
  if (!_bubbleShowed || !_bubbleModel) return;
  _bubbleShowed = false;
  HideElementCommand(_bubbleModel).Execute().Forget();
}

// The template's bodies are in this source file, so each config type that uses the bubble needs
// its instantiation here, or linking fails.
template class DecorationBubbleState<DestroyableDecorationStateConfig>;
template class DecorationBubbleState<RecoveryStateConfig>;

// The ruin. The bubble stays marked as shown, so that nothing brings it back before the state has been left.
void DestroyableDecorationState::OnBuilding(std::function<void()> collapse) {
  // Leaving the state may drop the last references to it and its bubble, and both are still needed
  // after InvokeExit.
  const Ref<DestroyableDecorationState> self(this);
  const Ref<RecoveryDecorationBubbleModel> bubble = _bubbleModel;
  InvokeExit(DestroyableDecorationStateExitPoint::Destroy);
  if (collapse) collapse();
  if (bubble) HideElementCommand(bubble).Execute().Forget();
}

// The recovery.

void RecoveryState::OnBuilding(std::function<void()> collapse) {
  // Clicks that come after the payment has begun, or after the state was left, do nothing.
  if (_confirmed || !IsEntered()) return;
  const auto& itemConfig = Config().ItemConfig();
  const Ref<ItemConsumableConfig> currency = itemConfig ? itemConfig->CurrencyConfig() : nullptr;
  if (!currency) return Log::Error("Item consumable config not exist");
  const int price = itemConfig->Price();
  const int count = ConsumableUtility::GetConsumableCount(currency->Uid());
  if (collapse) collapse();
  // Having exactly the price is enough. With a price of 50 and 30 tokens the player is told that
  // 20 are missing, and no style can be chosen.
  if (count < price) return OnNotEnoughtConsumable(price - count);

  const auto popup = New<SelectDecorationStatePopupModel>();
  popup->ItemConfig = itemConfig;
  popup->PriceCurrency = currency;
  popup->Price = price;
  popup->PreviewState = Bind(this, &RecoveryState::SetStateSprite);
  popup->OnCancel = Bind(this, &RecoveryState::OnCancelSelectState);
  // The currency and price are captured here, so the player is charged what the popup showed.
  popup->OnConfirm = Bind(this, [this, currency, price](int index) { OnConfirmSelectState(index, currency, price); });
  ShowElementCommand(popup, true).Execute().Forget();
}

void RecoveryState::OnNotEnoughtConsumable(int missing) {
  // Hiding also clears the mark; without that, UpdateBubbleState would return at once when the
  // popup closes and the bubble would not come back.
  HideBubble();
  const auto popup = New<DecorationTokensInfoPopupModel>();
  popup->Missing = missing;
  popup->OnHided = Bind(this, &RecoveryState::UpdateBubbleState);
  ShowElementCommand(popup, true).Execute().Forget();
}

// A preview only: it swaps the sprite and stores nothing, so cancelling has just the sprite to put
// back.
void RecoveryState::SetStateSprite(int index) {
  if (!Alive(_view) || !Config().ItemConfig()) return;
  _view->ChangeSprite(Config().ItemConfig()->GetStateSpriteByStateId(DecorationEventUtility::GetStateIdByIndex(index)));
}

void RecoveryState::OnCancelSelectState() {
  if (Alive(_view) && Config().ItemConfig()) _view->ChangeSprite(Config().ItemConfig()->DefaultStateSprite());
}

void RecoveryState::OnConfirmSelectState(int index, Ref<ItemConsumableConfig> currency, int price) {
  if (_confirmed || !IsEntered()) return;
  const std::string stateId = DecorationEventUtility::GetStateIdByIndex(index);
  // The two tasks run side by side: the building effect does not wait for the payment to finish.
  SpendConsumables(std::move(currency), price, stateId).Forget();
  PlayEffectAndExitState(BUILD_DELAY_SECONDS, stateId).Forget();
}

// The tokens and the chosen style reach the server together: the style is written to the item's record at the
// payment, so a quit during the building keeps both, and the restored decoration is not paid for again.
Task<> RecoveryState::SpendConsumables(Ref<ItemConsumableConfig> currency, int price, std::string stateId) {
  // The hold lasts until the coroutine ends, and `_confirmed` is set before the first wait, so a
  // second confirmation cannot charge the player again.
  const auto paying = _paying.TryHold();
  if (!paying || _confirmed) co_return;
  _confirmed = true;
  const Ref<RecoveryState> self(this);
  // Has to live past both the payment and SaveModel, so that the two are written together; it is
  // released when the coroutine ends.
  const HeldStateWrites writes("RecoveryDecoration");
  // Spending is adding a negative count: a price of 50 goes in as -50.
  co_await AddConsumablesCommand{.Consumables = {{currency, -price}},
                                 .ChangeReason = {.ReasonType = ConsumableChangeReasonType::RecoveryDecoration},
                                 .SourceActionName = SPEND_ACTION_NAME,
                                 .SourceObjectName = Model()->Uid()}
      .Execute();
  // The style must be in the model before SaveModel writes it.
  Model()->SetState(stateId);
  SaveModel();
}

Task<> RecoveryState::PlayEffectAndExitState(float delay, std::string stateId) {
  const Ref<RecoveryState> self(this);
  HideBubble();
  if (Alive(_view)) {
    _view->PlayBuildingEffect();
    if (Config().ItemConfig()) _view->ChangeSprite(Config().ItemConfig()->GetStateSpriteByStateId(stateId));
  }
  co_await Delay(FromSeconds(delay));
  // The state may have been left during the delay, and must not be exited a second time.
  if (!IsEntered()) co_return;
  InvokeExit(RecoveryStateExitPoints::Recovered, WithStateId(stateId));
}

void RecoveryState::OnExit() { DecorationBubbleState::OnExit(); }

// The restored decoration.

Task<> RecoveredDecorationState::OnPrepare() {
  co_await BaseState::OnPrepare();
  if (Alive(_view) && Config().ItemConfig())
    _view->ChangeSprite(Config().ItemConfig()->GetStateSpriteByStateId(StateId()));
}

Task<> RecoveredDecorationState::OnEnter() {
  if (_view) CompositeDisposable += _view->ClickEvent().Subscribe(this, &RecoveredDecorationState::OnViewClicked);
  co_return;
}

// Price and currency are left unset and no tokens are spent on this path: changing the style of a
// restored decoration is free.
void RecoveredDecorationState::OnViewClicked() {
  const auto popup = New<SelectDecorationStatePopupModel>();
  popup->ItemConfig = Config().ItemConfig();
  popup->PreviewState = Bind(this, &RecoveredDecorationState::SetStateSprite);
  popup->OnCancel = Bind(this, &RecoveredDecorationState::OnCancelSelectState);
  popup->OnConfirm = Bind(this, &RecoveredDecorationState::OnConfirmSelectState);
  ShowElementCommand(popup, true).Execute().Forget();
}

void RecoveredDecorationState::SetStateSprite(int index) {
  if (Alive(_view) && Config().ItemConfig())
    _view->ChangeSprite(
        Config().ItemConfig()->GetStateSpriteByStateId(DecorationEventUtility::GetStateIdByIndex(index)));
}

// Goes back to the style the decoration already has, where cancelling in RecoveryState goes back
// to the default sprite.
void RecoveredDecorationState::OnCancelSelectState() {
  if (Alive(_view) && Config().ItemConfig())
    _view->ChangeSprite(Config().ItemConfig()->GetStateSpriteByStateId(StateId()));
}

// Nothing is stored here; the new style travels with the exit, so choosing index 1 leaves with
// "state_2".
void RecoveredDecorationState::OnConfirmSelectState(int index) {
  if (!IsEntered()) return;
  InvokeExit(RecoveryStateExitPoints::Recovered, WithStateId(DecorationEventUtility::GetStateIdByIndex(index)));
}

}  // namespace Tidewell
