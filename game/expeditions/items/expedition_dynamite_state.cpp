/*
 * Runs a dynamite's life on the map: a tap on the view opens the price bubble and the blast
 * highlight, a tap on the bubble weighs what the player holds and lights it, and the view's timers
 * then call back for the blast and the removal. Paying is split in two: Explode books the cost in
 * LitDynamiteLedger, and SpendConsumables settles that entry and spends when the blast comes. In
 * between, Unclaimed takes booked costs off the balance. Once set, _isLit stays set, so a state
 * explodes and pays at most once.
 */
#include "game/expeditions/items/expedition_dynamite_state.h"

#include <array>

#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/animation/skeletal_animation_utility.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/expeditions/bubbles/expedition_bubbles.h"
#include "game/expeditions/expedition_messages.h"
#include "game/expeditions/items/lit_dynamite_ledger.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/cheats/i_cheat_service.h"
#include "game/ui/bubbles/bubble_presenters.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(ExpeditionDynamiteStateConfig);
REGISTER_STORED(ExpeditionDynamiteView);

namespace {}

Ref<IState> ExpeditionDynamiteStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<ExpeditionDynamiteState>(model, item);
}

std::vector<AssetUid> ExpeditionDynamiteStateConfig::GetConfigAssets() const {
  return SetAssets({ClickClip(), RemoveClip(), _placeClip, _overrideBubble});
}

std::vector<std::string> ExpeditionDynamiteStateConfig::Validate() const { return CheckToolPrice(GetConsumableInfo()); }

void ExpeditionDynamiteView::TriggerIdle() {
  if (_skeletonAnimation) _skeletonAnimation->State()->SetAnimation(0, _idleAnimationName, false);
}

void ExpeditionDynamiteView::TriggerPlace() {
  if (_skeletonAnimation) _skeletonAnimation->State()->SetAnimation(0, _placeAnimationName, false);
}

// With _explosionDuration at 5, a clip of 8 seconds at scale 2 gives 2.5 and 4; a clip of 3
// seconds at scale 1 gives 3 and 3, so blast and removal coincide. A scale of zero or less counts
// as 1, which keeps the division valid.
std::pair<float, float> ExpeditionDynamiteView::ExplosionTimes(float timeScale) const {
  const float clip = _skeletonAnimation ? GetAnimationDuration(_skeletonAnimation, _explosionAnimationName) : 0;
  const float scale = timeScale > 0 ? timeScale : 1;
  return {std::min(_explosionDuration, clip) / scale, clip / scale};
}

// Without a skeleton it blasts and goes at once, so that neither the blast nor its payment is lost.
void ExpeditionDynamiteView::TriggerExplosion(Action onExplosion, Action onDestroy, float timeScale) {
  const auto [blastDelay, removeDelay] = ExplosionTimes(timeScale);
  // Raised before the coroutine is started: with no delays it can run to its end within this call
  // and lower the flag, and raising it afterwards would leave the view exploding for good.
  _explosionActive = true;
  // Everything is passed as a parameter because parameters are stored in the coroutine's frame.
  // Captures of a reference to this temporary lambda would not outlast the first wait, while the
  // view reference held here keeps the view object alive to the last line.
  [](this auto, Ref<ExpeditionDynamiteView> view, Action blast, Action remove, float blastAt,
     float removeAt) -> Task<> {
    if (blastAt > 0) co_await Delay(FromSeconds(blastAt), Session::Token());
    if (blast) blast();
    // Only the remainder is waited for: a blast at 2.5 and a removal at 4 leave 1.5 seconds. When
    // both times are equal the removal follows the blast directly.
    if (removeAt > blastAt) co_await Delay(FromSeconds(removeAt - blastAt), Session::Token());
    if (remove) remove();
    view->_explosionActive = false;
  }(Ref<ExpeditionDynamiteView>(this), std::move(onExplosion), std::move(onDestroy), blastDelay, removeDelay)
                            .Forget();
  if (_skeletonAnimation) {
    const auto entry = _skeletonAnimation->State()->SetAnimation(0, _explosionAnimationName, false);
    // For a positive scale this is the same factor that shortened the delays, which keeps the clip
    // in step with the callbacks.
    if (entry) entry->SetTimeScale(timeScale);
  }
}

std::vector<Ref<BaseAttachment>> ExpeditionDynamiteState::GetAttachments() {
  return Config().GetAttachmentContainer()->GetAttachments();
}

Task<> ExpeditionDynamiteState::OnPrepare() {
  _view = co_await CreateView<ExpeditionDynamiteView>(Config().ViewReference());
}

Task<> ExpeditionDynamiteState::OnEnter() {
  // Without a consumable to pay with, it takes no taps and gets no bubble, so _bubblePresenter
  // stays null and HideBubble has to check for it.
  if (!Config().GetConsumableInfo().ItemConsumableConfig) return {};
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &ExpeditionDynamiteState::OnViewClick);

  const auto model = NewBubbleModel<ExpeditionConsumableBubbleModel>(_view, PivotType::Top);
  model->GetConsumableInfo = Bind(this, &ExpeditionDynamiteState::GetConsumableInfo);
  model->ClickAction = Bind(this, [this] { OnBubbleClick().Forget(); });
  model->DiscountText = [text = Config().DiscountText()] { return text; };
  _bubblePresenter = New<BaseCustomizableBubblePresenter>(model, Config().OverrideBubble());
  _bubblePresenter->HideOnUiTargetClick = [] { return true; };
  _bubblePresenter->HideOnWorldTargetClick = [] { return true; };
  _bubblePresenter->HideOnGameObjectTargetClick = [] { return true; };
  // The highlight that OnViewClick begins ends here, with the hiding of the bubble, so code that
  // hides the bubble need not end it too.
  CompositeDisposable += _bubblePresenter->UiElementHidedEvent.Subscribe(
      this, [this] { Message::Expedition::Highlight::End::Publish(Model()); });

  _locationLoadMessage = Message::Location::Loaded::Subscribe(this, &ExpeditionDynamiteState::OnLocationLoaded);
  return {};
}

void ExpeditionDynamiteState::OnExit() {
  if (const auto presenter = std::exchange(_bubblePresenter, nullptr)) presenter->Dispose();
  _locationLoadMessage.Reset();
  _itemsRemoved.Reset();
  _tilesModule = nullptr;
}

// Only a dynamite that is not yet fully visible at this point waits for item removals; one already
// in view has to be tapped. The load subscription is dropped after its first message.
void ExpeditionDynamiteState::OnLocationLoaded() {
  const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  _tilesModule = logic ? logic->LocationTilesModule() : nullptr;
  if (_tilesModule && !IsVisible())
    _itemsRemoved =
        _tilesModule->OnPostRemoveLocationItemsEvent().Subscribe(this, [this] { OnItemsRemoved().Forget(); });
  _locationLoadMessage.Reset();
}

// Out of the fog at last: it shows its price and reach once by itself.
Task<> ExpeditionDynamiteState::OnItemsRemoved() {
  // The subscription doubles as the "not shown yet" mark. It is reset before the wait for the next
  // frame, so another removal during that frame cannot open the bubble twice.
  if (!IsVisible() || !_itemsRemoved) co_return;
  _itemsRemoved.Reset();
  co_await NextFrame(Session::Token());
  // The state may have been left during the frame, and OnExit has then disposed of the presenter
  // that OnViewClick uses.
  if (IsEntered()) OnViewClick();
}

void ExpeditionDynamiteState::OnViewClick() {
  if (_view->ExplosionActive() || _isLit) return;
  PlaySound(Config().ClickClip());
  if (!Config().GetConsumableInfo().ItemConsumableConfig) return;
  _bubblePresenter->ShowTarget();
  Message::Expedition::Highlight::Begin::Publish(Model(), Model()->AxialPosition(), Config().Damage());
}

void ExpeditionDynamiteState::HideBubble() {
  if (_bubblePresenter) _bubblePresenter->HideTarget();
}

// With 3 held and a lit dynamite owing 2, 1 is left, so another one priced at 2 goes to the
// purchase offer instead of being lit.
int ExpeditionDynamiteState::Unclaimed(const std::string& uid) {
  return ConsumableUtility::GetConsumableCount(uid) - LitDynamiteLedger::Owed(uid);
}

Task<ExpeditionConsumableInfo> ExpeditionDynamiteState::GetConsumableInfo() {
  return ExpeditionConsumableInfo::BoosterOrPrice(Config().BoosterUid(), Config().GetConsumableInfo());
}

Task<> ExpeditionDynamiteState::OnBubbleClick() {
  PlaySound(Config().ClickClip());
  HideBubble();
  if (_isLit) co_return;
  const HeldBoosters boosters = co_await GetConsumableBoostersCommand{Config().BoosterUid()}.Execute();
  // Asking for the boosters takes time, in which the state can be left or lit by another call, so
  // both are checked again.
  if (!IsEntered() || _isLit) co_return;
  // The command's answer does not take lit dynamite into account, hence the second test against
  // the ledger.
  if (boosters.Has() && Unclaimed(Config().BoosterUid()) > 0) co_return Explode(true);

  const ConsumableInfo& price = Config().GetConsumableInfo();
  const std::string uid = price.ItemConsumableConfig->Uid();
  if (Unclaimed(uid) >= price.Count) co_return Explode(true);
  co_await BuyAndExplode();
}

// The offer of the consumable's packs; once the player holds enough, it is lit.
Task<> ExpeditionDynamiteState::BuyAndExplode() {
  const ConsumableInfo price = Config().GetConsumableInfo();
  co_await BuyBankConsumableCommand{price.ItemConsumableConfig}.Execute();
  // The outcome of the offer is read from the balance alone: if the player closes it without
  // buying enough, nothing is lit.
  if (IsEntered() && !_isLit && Unclaimed(price.ItemConsumableConfig->Uid()) >= price.Count) Explode(true);
}

void ExpeditionDynamiteState::Place() {
  _view->TriggerPlace();
  Message::Expedition::Highlight::Begin::Publish(Model(), Model()->AxialPosition(), Config().Damage());
  PlaySound(Config().PlaceClip());
}

void ExpeditionDynamiteState::RejectPlace() { Message::Expedition::Highlight::End::Publish(Model()); }

void ExpeditionDynamiteState::Explode(bool checkBooster) {
  // A second call ends here, before it can book a second debt or start the clip again.
  if (std::exchange(_isLit, true)) return;
  const ConsumableInfo& price = Config().GetConsumableInfo();
  // One unclaimed booster goes before the price. With a single booster held, the first dynamite
  // claims it and a second one lit before the blast finds 0 and owes its price. With neither,
  // _owedUid stays empty and nothing is booked or spent.
  if (checkBooster && Unclaimed(Config().BoosterUid()) > 0) {
    _owedUid = Config().BoosterUid();
    _owedCount = 1;
  } else if (price.ItemConsumableConfig) {
    _owedUid = price.ItemConsumableConfig->Uid();
    _owedCount = price.Count;
  }
  // Booked before the explosion starts, since a view without a skeleton can blast, and so settle,
  // inside TriggerExplosion; a debt booked after that would remain.
  LitDynamiteLedger::Owe(this, _owedUid, _owedCount);

  Message::Expedition::Explosion::Begin::Publish(Model(), Model()->AxialPosition(), Config().Damage());
  // The callbacks share ownership of the state, so the blast and its payment still come after the
  // player has left the map.
  const Ref<ExpeditionDynamiteState> held = this;
  _view->TriggerExplosion([held] { held->OnBlast(); }, [held] { held->OnRemove(); }, CheatUtility::GetTimeScale());
}

// A lit dynamite is spent whatever the player does next. Once the player has left its island, though, its map has gone
// with its view, and the removal by id would take the next map's item of that id.
bool ExpeditionDynamiteState::IsOnItsMap() const { return Alive(_view); }

// The end of the blast also pays for a placed dynamite, so it is told even off the map, where no map takes it.
void ExpeditionDynamiteState::OnBlast() {
  if (IsOnItsMap()) PlaySound(Config().RemoveClip());
  SafeAwait(SpendConsumables()).Forget();
  Message::Expedition::Explosion::End::Publish(Model(), Model()->AxialPosition(), Config().Damage());
}

void ExpeditionDynamiteState::OnRemove() {
  const uint32_t id = Model()->ItemId();
  // A temporary dynamite is taken away by message alone, and off its map there is nothing left to
  // do for it.
  if (Config().IsTemporary()) {
    if (IsOnItsMap()) Message::LocationItem::Remove::Publish(std::vector<uint32_t>{id}, false);
    return;
  }
  if (IsOnItsMap()) {
    if (const Ref<ILocationItem> item = Parent()) RemoveLocationItemCommand{GetContext(), {item}}.Execute().Forget();
    return;
  }
  // The island's record still loses it, so that the trip back does not bring it again.
  LocationItemsUtility::RemoveLocationItems(*GetContext(), std::array{id});
}

// The blast goes on whatever this ends with.
Task<> ExpeditionDynamiteState::SpendConsumables() {
  const Ref<ExpeditionDynamiteState> held = this;
  const std::string uid = _owedUid;
  // Settled before the spending, or the cost would count twice: with 3 held and 2 spent, a debt
  // still standing would make Unclaimed 1 - 2 = -1.
  LitDynamiteLedger::Settle(this);
  if (uid.empty()) co_return;
  if (uid == Config().BoosterUid()) {
    const bool spent =
        co_await SpendConsumableBoostersCommand{
            .Uid = uid, .Count = 1, .SpendReason = Global::Analytics::ChangeResourceReasons::MAP_DYNAMITE_USE}
            .Execute();
    // If the booster could not be spent, the price is charged in its place, provided there is one.
    if (spent || !Config().GetConsumableInfo().ItemConsumableConfig) co_return;
  }
  co_await SpendConsumablesCommand{.Consumables = {Config().GetConsumableInfo()},
                                   .SpendReason = Global::Analytics::ChangeResourceReasons::MAP_DYNAMITE_USE}
      .Execute();
}

}  // namespace Tidewell
