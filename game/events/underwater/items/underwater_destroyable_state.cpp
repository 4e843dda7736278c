/*
 * Lets the player clear an underwater item by paying its cost, and hands out what was in it. A tap
 * on the item or on its cost bubble passes MayPay and a storage check before it reaches Destroy,
 * whose coroutine sends the character to work, spends oxygen, drops the contents and leaves the
 * state. The bubble can be opened by the player or by the route's Select message; _openedByPlayer,
 * _armed and _armsOnceShown decide whether a tap pays at once or only prepares the next one.
 * OnEnter builds the bubble and the tooltip before it subscribes, because the handlers use them.
 */
#include "game/events/underwater/items/underwater_destroyable_state.h"

#include <algorithm>
#include <cctype>

#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/underwater/items/consumable_icon.h"
#include "game/events/underwater/oxygen/spend_oxygen_command.h"
#include "game/events/underwater/underwater_messages.h"
#include "game/expeditions/expedition_messages.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location/tiles/tiled_location_logic_provider.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/data/item_data_entries.h"
#include "game/location_items/data/item_records.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/pivots/pivot.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/localization/localization_keys_trait.h"
#include "game/ui/bubbles/action_bubbles.h"
#include "game/ui/bubbles/bubble_presenters.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/framework/service/ui_element_handler.h"
#include "game/ui/tooltips/rewards/reward_tooltip_models.h"
#include "game/ui/tooltips/tooltip_presenters.h"

namespace Tidewell {
namespace {

// What the first tap on a cost that came up by itself says.
constexpr std::string_view PAY_CONFIRM_TEXT = "popup.spend_missing.confirm";

}  // namespace

REGISTER_CHECKED_STORED(UnderwaterDestroyableStateConfig);

// The resource is written to the model before the state exists, because the bubble and the tooltip
// later read the cost from the model and not from the config.
Ref<IState> UnderwaterDestroyableStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  // A cost that was partly paid is kept.
  PrepareResource(*model, Resource());
  return MakeState<UnderwaterDestroyableState>(model, item);
}

std::vector<AssetUid> UnderwaterDestroyableStateConfig::GetConfigAssets() const {
  std::vector<AssetUid> assets = DestroyableStateConfig::GetConfigAssets();
  // Both references are optional, and an unset one is left out of the list.
  for (const AssetReference* reference : {&_tooltipPrefabReference, &_bubblePrefabReference})
    if (reference->IsSet()) assets.emplace_back(*reference);
  return assets;
}

// The config's attachments come first, then the item's own rewards, without merging equal ones.
// Until LoadRewards has finished, only the config's are listed.
std::vector<Ref<BaseAttachment>> UnderwaterDestroyableState::GetAttachments() {
  std::vector<Ref<BaseAttachment>> all;
  if (const auto& container = Config().GetAttachmentContainer()) all = container->GetAttachments();
  if (_rewards) all.insert(all.end(), _rewards->begin(), _rewards->end());
  return all;
}

bool UnderwaterDestroyableState::IsBubbleVisible() const { return _bubblePresenter && _bubblePresenter->IsVisible(); }

Task<> UnderwaterDestroyableState::OnPrepare() {
  _view = co_await CreateView<DestroyableView>(Config().ViewReference());
  // Null when the view does not show a consumable icon; OnEnter tests it before use.
  _consumableView = As<IConsumableIcon>(_view);
}

// The old list is dropped first, so an item without data ends with no list at all. The new one is
// stored only when complete, so GetAttachments never sees half of it during the waits.
Task<> UnderwaterDestroyableState::LoadRewards() {
  _rewards.reset();
  const auto entry = TryGetData<DataGive>(*Model(), Model()->State());
  if (!entry) co_return;
  std::vector<Ref<ItemConsumableAttachment>> rewards;
  for (const auto& reward : entry->Items())
    if (const auto config = co_await ConsumableUtility::TryGetConsumableConfigByUid(reward.Uid()))
      rewards.push_back(New<ItemConsumableAttachment>(config, reward.Count()));
  _rewards = std::move(rewards);
}

Task<> UnderwaterDestroyableState::OnEnter() {
  const Ref<UnderwaterDestroyableState> held = this;
  _locationLogicProvider = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  co_await LoadRewards();
  // The state can be left while the rewards load; going on would build presenters and
  // subscriptions after OnExit has cleaned up.
  if (!IsEntered()) co_return;

  // With a resource of 0 the item gets neither a cost bubble nor a tooltip, and the hold handlers
  // below are not subscribed either.
  if (Config().Resource() != 0) {
    const auto bubble = NewBubbleModel<DestroyableItemBubbleModel>(_view, PivotType::Top);
    // Read from the model at each call, so a partial payment shows: of a cost of 10 with 4 already
    // taken, the bubble says 6.
    bubble->TotalConsumableCount = [record = Model()] { return GetResource(*record); };
    if (const auto& consumable = Config().GetConsumableInfo().ItemConsumableConfig)
      bubble->ConsumableIcon = consumable->Icon();
    bubble->ClickAction = Bind(this, &UnderwaterDestroyableState::OnBubbleClick);
    const auto presenter = New<BaseCustomizableBubblePresenter>(bubble, Config().BubblePrefabReference());
    // The route's mark keeps its bubble whatever else is tapped.
    const auto hides = Bind(this, [this] { return !_selectionIsLocked; });
    // The same test serves all three kinds of tap elsewhere; it answers when the tap happens, so
    // locking or unlocking takes effect on a bubble that is already up.
    presenter->HideOnUiTargetClick = hides;
    presenter->HideOnWorldTargetClick = hides;
    presenter->HideOnGameObjectTargetClick = hides;
    _bubblePresenter = presenter;
    CreateTooltip();
  }

  CompositeDisposable += _view->ClickEvent().Subscribe(this, &UnderwaterDestroyableState::OnViewClick);
  _view->TriggerCreate();
  if (_consumableView && Config().GetAttachmentContainer())
    for (const auto& attachment : Config().GetAttachmentContainer()->GetAttachments())
      if (const auto consumable = As<ItemConsumableAttachment>(attachment)) {
        if (const auto config = consumable->GetItemConsumableConfig()) _consumableView->Setup(config);
        // Only the first consumable attachment counts for the icon, even when it has no config.
        break;
      }

  const uint32_t itemId = Model()->ItemId();
  if (_tooltipPresenter) {
    CompositeDisposable += Message::Input::Hold::Begin::SubscribeFor(itemId, this, [this] {
      const auto item = Parent();
      // An item not yet fully visible does not tell what it holds.
      if (!item || item->VisibleAlpha() < 1 || !_tooltipPresenter) return;
      _tooltipPresenter->ShowTarget();
    });
    CompositeDisposable += Message::Input::Hold::End::SubscribeFor(itemId, this, [this] { HideTooltip(); });
  }
  CompositeDisposable += Message::Expedition::LocationItem::Select::SubscribeFor(itemId, this, [this] {
    // Locked before the bubble is shown, so that a tap elsewhere cannot hide it in between.
    _selectionIsLocked = true;
    ShowBubble(false);
  });
  CompositeDisposable +=
      Message::Expedition::LocationItem::Unselect::SubscribeFor(itemId, this, [this] { HideBubble(); });
  CompositeDisposable += Message::LocationItem::Remove::SubscribeFor(itemId, this, [this] { HideBubble(); });
  // The route may have marked the item before this state was entered: while a lesson held it back, or while its
  // rewards were read. It keeps that mark.
  if (const auto tiled = As<TiledLocationLogicProvider>(_locationLogicProvider);
      tiled && tiled->LastRouteLocationItem() == Parent()) {
    // Repeats what the Select handler does, and comes last because ShowBubble needs the presenter
    // built above.
    _selectionIsLocked = true;
    ShowBubble(false);
  }
}

// Its own rewards when they name a consumable, else those the config names for the tooltip.
void UnderwaterDestroyableState::CreateTooltip() {
  std::vector<Ref<ItemConsumableAttachment>> shown;
  const auto collect = [&shown](const Ref<AttachmentContainer>& container) {
    if (!container) return;
    for (const auto& attachment : container->GetAttachments())
      if (auto consumable = As<ItemConsumableAttachment>(attachment)) shown.push_back(std::move(consumable));
  };
  collect(Config().GetAttachmentContainer());
  if (shown.empty()) collect(Config().TooltipAttachments());
  // Nothing to show means no presenter, which OnEnter takes as the sign to skip the hold
  // subscriptions.
  if (shown.empty()) return;

  const auto tooltip = New<ItemResourceTooltipModel>();
  std::string uid = Model()->Uid();
  // The name key is built from the uid in lower case, so "Rock_A1" is looked up as "rock_a1". The
  // lambda takes unsigned char because std::tolower is undefined for negative values.
  std::ranges::transform(uid, uid.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  tooltip->TitleLocalizationKey = TownItemNameKey(Parent()->Config(), uid);
  // The tooltip's callbacks hold the view and the model themselves and do not capture this state.
  tooltip->GetPivot = [view = Ref<IView>(_view)] { return view ? view->GetPivot(PivotType::Top) : nullptr; };
  tooltip->Resource = [record = Model()] { return GetResource(*record); };
  for (const auto& attachment : shown)
    if (const auto config = attachment->GetItemConsumableConfig()) tooltip->ConsumableIcons.push_back(config->Icon());
  _tooltipPresenter = New<SimpleTooltipPresenter<ItemResourceTooltipModel>>(tooltip, Config().TooltipPrefabReference());
}

// The arming and the shown handler refer to the bubble's element, so they are let go before the
// presenters are disposed.
void UnderwaterDestroyableState::OnExit() {
  _armed.Disarm();
  _shownBubble = nullptr;
  _armsOnceShown = false;
  DisposeAll(_bubblePresenter, _tooltipPresenter);
  _locationLogicProvider = nullptr;
}

// An item with a cost takes at least two taps: the first brings up the bubble, a later one pays if
// MayPay agrees. An item whose config names no consumable goes straight to the storage check.
void UnderwaterDestroyableState::OnViewClick() {
  if (Config().GetConsumableInfo().ItemConsumableConfig) {
    if (!_bubblePresenter) return;
    // A tap while the item is being cleared shows nothing.
    if (!IsBubbleVisible()) {
      if (!_clearing.IsBusy()) ShowBubble(true);
      return;
    }
    if (!MayPay()) return;
  }
  CheckStorageFullness(Config().GetAttachmentContainer(), Bind(this, &UnderwaterDestroyableState::Destroy));
}

// The bubble is hidden before the storage check, and Destroy is handed over as a callback instead
// of being called here.
void UnderwaterDestroyableState::OnBubbleClick() {
  if (!MayPay()) return;
  if (_bubblePresenter) _bubblePresenter->HideTarget();
  HideTooltip();
  CheckStorageFullness(Config().GetAttachmentContainer(), Bind(this, &UnderwaterDestroyableState::Destroy));
}

void UnderwaterDestroyableState::ShowBubble(bool byPlayer) {
  HideTooltip();
  if (!_bubblePresenter) return;
  // The route marking a cost that the player had opened leaves it his.
  if (!IsBubbleVisible()) {
    _openedByPlayer = byPlayer;
    _armsOnceShown = false;
    _armed.Disarm();
  } else {
    // Once the player has opened the bubble, a mark by the route does not take that away: true ||
    // false stays true, and his next tap pays.
    _openedByPlayer = _openedByPlayer || byPlayer;
  }
  // The handler arrives only once the bubble is up. A tap that came too early has left
  // _armsOnceShown set, and its arming is made up for here.
  _bubblePresenter->ShowTarget(Bind(this, [this](const Ref<IUiElementHandler>& shown) {
    _shownBubble = shown;
    if (std::exchange(_armsOnceShown, false)) ArmShownBubble();
  }));
}

// The route's cost may stand just where the player's next tap was meant for another item: that tap only arms it, and
// says that one more pays. A cost still coming up as the tap lands is armed once it stands, so that it too pays at the
// next tap.
bool UnderwaterDestroyableState::MayPay() {
  // For a bubble opened by the route, the first tap finds both tests false, arms and returns
  // false; the second finds it armed and returns true. Paying uses the arming up.
  if (_openedByPlayer || _armed.IsArmed()) {
    _armed.Disarm();
    return true;
  }
  if (!ArmShownBubble()) _armsOnceShown = true;
  return false;
}

// False means that there is no living element to arm yet; MayPay then leaves the arming to
// ShowBubble's callback.
bool UnderwaterDestroyableState::ArmShownBubble() {
  const auto element = _shownBubble ? As<UiElementCore>(_shownBubble->View()) : nullptr;
  if (!element || !Alive(element->Owner())) return false;
  _armed.KeepOverMap();
  _armed.Arm(this, element->Owner(), nullptr, std::string(PAY_CONFIRM_TEXT));
  return true;
}

// Ends the route's mark, and is also the first step of clearing the item. All tap flags are reset
// together, so the next bubble does not inherit an old arming or owner.
void UnderwaterDestroyableState::HideBubble() {
  _selectionIsLocked = false;
  _openedByPlayer = false;
  _armsOnceShown = false;
  _armed.Disarm();
  if (_bubblePresenter) _bubblePresenter->HideTarget();
  HideTooltip();
}

void UnderwaterDestroyableState::HideTooltip() {
  if (_tooltipPresenter) _tooltipPresenter->HideTarget();
}

void UnderwaterDestroyableState::Destroy() { SafeAwait(DestroyAsync(), Session::Token()).Forget(); }

Task<> UnderwaterDestroyableState::DestroyAsync() {
  const Ref<UnderwaterDestroyableState> held = this;
  // Held until the coroutine ends, the walk and the payment included. A second Destroy stops at
  // the next line, and OnViewClick reads the same flag to keep the bubble down.
  const auto clearing = _clearing.TryHold();
  if (!clearing) co_return;
  HideBubble();
  const auto character = _locationLogicProvider ? _locationLogicProvider->CharacterModule() : nullptr;
  if (!character) co_return Log::Error("[UnderwaterDestroyableState.Destroy] No character module!");
  if (!_view || !Alive(_view)) co_return;

  // StartTask replaces this finished false with the character's real task; if it refuses, nothing
  // has been spent.
  Task<bool> work = Task<bool>::FromResult(false);
  if (!character->StartTask(Model()->ItemId(), work)) co_return;
  // An empty result means that the wait failed or was cancelled, false that the work was not done;
  // both end the clearing before any oxygen is spent.
  const std::optional<bool> arrived = co_await SafeAwait(work, Session::Token(), LogFailure::No);
  if (!arrived || !*arrived || !Alive(_view) || !IsEntered()) co_return;

  // Short of oxygen, the command has taken what there was and the item keeps the rest.
  if (!co_await SafeAwait(SpendOxygenCommand{.Item = Parent(), .View = _view}.Execute(), Session::Token(),
                          LogFailure::No))
    co_return;
  // Checked again because the payment was another wait, during which the state may have been left.
  if (!IsEntered()) co_return;

  // Without an exit point the view plays its destruction, and its callback removes the item. The
  // callback may run after this state has been left, so it captures the clip, context and item by
  // value.
  if (!HasExitStatePoint())
    _view->TriggerDestroy([clip = Config().RemoveClip(), context = GetContext(), item = Parent()] {
      PlaySound(clip);
      if (item) RemoveLocationItemCommand{context, {item}}.Execute().Forget();
    });
  // Done before InvokeExit, while the state is still entered and its parent, config and rewards
  // can be read.
  DropConsumables();
  InvokeExit(UnderwaterDestroyableExitPoint::Destroyed);
}

void UnderwaterDestroyableState::DropConsumables() {
  // The flag is set as it is tested, so a second call gives nothing more.
  if (std::exchange(_consumablesDropped, true)) return;
  const Ref<ILocationItem> item = Parent();
  // Published before the attachments are processed. The parent's config is null when the item is
  // gone or its config is of another type.
  Message::Underwater::GiveConsumables::Publish(
      {.ConfigAttachmentContainer = Config().GetAttachmentContainer(),
       .ParentConfig = item ? As<ILocationItemConfig>(item->Config()) : nullptr});
  if (const auto& container = Config().GetAttachmentContainer()) ProcessAttachments(container, "destroy");
  // The item's own rewards are processed apart from the config's container, so either can be
  // missing without holding back the other.
  if (_rewards && !_rewards->empty()) {
    ConsumableAttachments extra(_rewards->begin(), _rewards->end());
    ProcessAttachments(extra, "destroy");
  }
}

}  // namespace Tidewell
