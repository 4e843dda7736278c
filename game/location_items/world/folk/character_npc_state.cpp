/*
 * Runs a character who asks for goods: a bubble opens a popup, the popup's button spends the
 * goods, and the character then gives rewards and may leave the map. OnPrepare makes the view,
 * OnEnter builds bubble and popup from the config, and TryComplete takes the payment and ends the
 * state. `_paying` and `_isDone` together let a single payment through. The view idles by itself,
 * as the animator's behaviour calls back for each new clip.
 */
#include "game/location_items/world/folk/character_npc_state.h"

#include <algorithm>

#include "base/math/random.h"
#include "engine/animation/animator.h"
#include "engine/loop/engine.h"
#include "engine/loop/waits.h"
#include "engine/world/collider.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/animations/animator_adapters.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

REGISTER_STORED(CharacterNpcStateConfig);
REGISTER_STORED(CharacterNpcView);

Ref<IState> CharacterNpcStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<CharacterNpcState>(model, item);
}

void CharacterNpcView::OnEnable() {
  ClickableView::OnEnable();
  if (!_animator) return;
  // Fetched anew at each enabling, because OnDisable disposes of it and clears the field. With no
  // such behaviour on the animator, the clip drawn by TriggerStart is not followed by others.
  if ((_animationStateBehaviour = _animator->GetBehaviour<AnimationStateBehaviour>()))
    _animationStateBehaviour->Initialize(Bind(this, [this] { StartRandomAnimation(); }));
  _sortedAnimationClips = _animationClips;
  // Lightest first, on a copy, so the stored list keeps its order. The order decides which draws
  // belong to which clip.
  std::ranges::sort(_sortedAnimationClips, {}, &ClipData::Weight);
}

void CharacterNpcView::OnDisable() {
  ClickableView::OnDisable();
  if (_animationStateBehaviour) std::exchange(_animationStateBehaviour, nullptr)->Dispose();
}

// The upper bound is exclusive, so 101 gives the draws from 0 to 100 that the overload takes.
void CharacterNpcView::StartRandomAnimation() { StartRandomAnimation(Engine::Current().GetRandom().Range(0, 101)); }

void CharacterNpcView::StartRandomAnimation(int draw) {
  // A disabled collider marks a character who is on the way out: TriggerDestroy switches it off,
  // and from then on no idle clip is asked for over the leave animation.
  if (!_animator || (_collider && !_collider->IsEnabled())) return;
  // Running sum of the weights; the first clip whose sum reaches the draw wins. With weights 20,
  // 30 and 50 the sums are 20, 50 and 100, so a draw of 35 passes the first and takes the second.
  int total = 0;
  for (const ClipData& clip : _sortedAnimationClips)
    if ((total += clip.Weight) >= draw) return _animator->SetInteger(_animationChangeParameter, clip.Id);
}

void CharacterNpcView::TriggerDestroy(Action onComplete) {
  // Switched off before the trigger is set, so that a callback from the animator in between finds
  // the character already leaving.
  if (_collider) _collider->SetEnabled(false);
  if (_animator && !_leaveTrigger.empty()) _animator->SetTrigger(_leaveTrigger);
  [](this auto, Ref<CharacterNpcView> view, Action then) -> Task<> {
    co_await Delay(FromSeconds(view->_destroyDuration), view->Lifetime());
    then();
  }(Ref<CharacterNpcView>(this), std::move(onComplete))
                                                                .Forget();
}

std::vector<Ref<BaseAttachment>> CharacterNpcState::GetAttachments() {
  const auto& container = Config().GetAttachmentContainer();
  // Read straight from the config, with no copy held by the state; no container means no rewards.
  return container ? container->GetAttachments() : std::vector<Ref<BaseAttachment>>();
}

Task<> CharacterNpcState::OnPrepare() {
  _view = co_await CreateView<CharacterNpcView>(Config().ViewReference());
  // Draws the first clip by hand, before the state is entered; later ones come through the
  // behaviour set up in OnEnable.
  _view->TriggerStart();
}

Task<> CharacterNpcState::OnEnter() {
  // A bubble of its own shows the first good that the character asks for; without one, a plain talk bubble.
  const bool showsGoods = Config().IconBubbleReference().IsSet();
  const Ref<ClickableBubbleWithCheckmarkModel> bubble =
      showsGoods ? NewBubbleModel<FeedAnimalBubbleModel>(_view, PivotType::Top, Model()->Uid())
                 : NewBubbleModel<ClickableBubbleWithCheckmarkModel>(_view, PivotType::Top, Model()->Uid());
  bubble->OnClick = Bind(this, &CharacterNpcState::OnClick);
  bubble->Consumables = Config().CostConsumables();
  bubble->ShowCheckmark = Config().ShowBubbleReadyCheckmark();
  // The same flag picks the model above and the asset here, and the two must agree: the icon
  // bubble goes with FeedAnimalBubbleModel.
  _talkBubble = New<SimpleUiElementPresenter<ClickableBubbleWithCheckmarkModel>>(
      bubble, showsGoods ? Config().IconBubbleReference() : AssetReference("NpcTalkBubble"));

  const auto popup = New<SpendConsumablePopupModel>();
  popup->ButtonClick = Bind(this, [this] { TryComplete().Forget(); });
  popup->Consumables = Config().CostConsumables();
  popup->HeaderLocalizationKey = Config().HeaderLocalizationKey();
  popup->BodyLocalizationKey = Config().BodyLocalizationKey();
  popup->ButtonLocalizationKey = Config().ButtonLocalizationKey();
  popup->ShowCurrentAmount = true;
  popup->DisableBuyMissings = Config().DisableBuyMissings();
  popup->Behaviour = Config().SpendConsumablesButtonBehaviour();
  popup->LensFrom = Model()->AxialPosition();
  popup->LensClick = Bind(this, [this](const Ref<ItemConsumableConfig>& wanted) {
    SelectLocationItemCommand{
        .Consumable = wanted, .AxialPosition = Model()->AxialPosition(), .ShowPointer = true, .Select = true}
        .Execute()
        .Forget();
  });
  // Built now but shown only from OnClick, so entering the state does not open it.
  _popupPresenter = New<SimpleUiElementPresenter<SpendConsumablePopupModel>>(popup);

  // The message subscribed to below tells only of later changes, so the present visibility is read
  // here. It has to be set before UpdateBubble, which goes by it.
  if (const auto tiled = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic()))
    SetVisibleAlpha(tiled->GetLocationItemVisibility(Parent()));
  UpdateBubble();
  CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(
      this,
      [this](const Message::LocationItem::UpdateVisibility& update) {
        // The message lists many items; only one with this character's ItemId matters, and null
        // items or ones without a model are passed over.
        if (std::ranges::any_of(update.Items, [&](const Ref<ILocationItem>& item) {
              return item && item->Model() && item->Model()->ItemId() == Model()->ItemId();
            }))
          UpdateBubble();
      },
      0);
  _clicks = _view->ClickEvent().Subscribe(this, &CharacterNpcState::OnClick);
  return {};
}

// A talk bubble that outlived its state would open the popup of a state that is gone.
void CharacterNpcState::OnExit() {
  _clicks = {};
  DisposeAll(_popupPresenter, _talkBubble);
}

void CharacterNpcState::UpdateBubble() {
  // After payment a late visibility change must not bring the bubble back.
  if (!_talkBubble || _isDone) return;
  // Shown at full visibility only: at an alpha of 0.9 the bubble is hidden.
  if (VisibleAlpha() >= 1)
    _talkBubble->ShowTarget();
  else
    _talkBubble->HideTarget();
}

void CharacterNpcState::OnClick() {
  // Reached from a tap on the character as well as on the bubble. While a payment runs, or after
  // it, the popup stays shut.
  if (_paying.IsBusy() || _isDone || !_popupPresenter) return;
  _popupPresenter->ShowTarget();
}

Task<> CharacterNpcState::TryComplete() {
  if (_isDone || !_popupPresenter) co_return;
  // Held until the coroutine ends, so a second press of the popup's button during the spend
  // returns just below.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  // Closed before the spend, which may put up a popup of its own when confirmation is on.
  _popupPresenter->HideTarget();
  // Sets both switches of the command: when off, the command shows no popup and offers no purchase
  // of missing goods, since the player has already agreed in the popup above.
  const bool asks = Config().UseConfirmationPopup();
  co_await SpendConsumablesCommand{.Consumables = Config().CostConsumables(),
                                   .SpendReason = "npc",
                                   .SpendObjectName = Model()->Uid(),
                                   .DisablePopup = !asks,
                                   .DisableBuyMissings = !asks,
                                   .AxialPosition = Model()->AxialPosition(),
                                   .StillWanted = WhileEntered()}
      .Execute();
  if (!IsEntered()) co_return;

  // InvokeExit may drop the last reference to this state, and the rewards are still processed
  // after it.
  const Ref<CharacterNpcState> self(this);
  _isDone = true;
  HideAll(_talkBubble);
  if (Config().IsAutoDestroyable())
    _view->TriggerDestroy([context = GetContext(), item = Parent()] {
      // Asked when the time is up and not when it starts, as the item may have left the map in
      // between.
      if (item && !HasLeftTheMap(*item)) RemoveLocationItemCommand{context, {item}}.Execute().Forget();
    });
  InvokeExit(CharacterNpcViewExitPoints::SpendedConsumable);
  // Comes after the exit and relies on `self`. A config without a container simply gives nothing.
  if (const auto& container = Config().GetAttachmentContainer()) ProcessAttachments(container, "npc");
}

}  // namespace Tidewell
