/*
 * Runs a planted bomb on the underwater map from the first tap to its removal. The state shows a
 * bubble with the price and makes the targets blink, takes a booster or the price, and then starts
 * its Explode. That one plays the view's animation, waits for the blast moment, runs the explode
 * command on the bomb's cell and at last removes the item. Much of this waits in coroutines, which
 * hold their object by a Ref and ask IsEntered() again before they go on with a state that may
 * have been left.
 */
#include "game/events/underwater/bombs/underwater_bomb.h"

#include "base/async/task_source.h"
#include "base/async/when.h"
#include "engine/animation/animator.h"
#include "engine/animation/skeleton/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/loop/waits.h"
#include "engine/scene/scene_object.h"
#include "game/commerce/bank/commands/bank_commands.h"
#include "game/core/global/analytics_constants.h"
#include "game/core/log/log.h"
#include "game/core/messages/input_messages.h"
#include "game/core/session/session.h"
#include "game/core/tasks/task_extensions.h"
#include "game/economy/boosters/booster_commands.h"
#include "game/economy/boosters/booster_configs.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/events/underwater/configs/underwater_configs.h"
#include "game/expeditions/bubbles/expedition_bubbles.h"
#include "game/expeditions/expedition_messages.h"
#include "game/expeditions/explosions/expedition_items_explosion.h"
#include "game/location/input/pointer/click_targets.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_logic_provider_messages.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/clouds_messages.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/commands/item_commands.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/selection/location_items_highlight_module.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/services/audio/audio_commands.h"
#include "game/services/content/commands/asset_references.h"
#include "game/ui/bubbles/bubble_presenters.h"

namespace Tidewell {

REGISTER_CHECKED_STORED(UnderwaterBombConfig);
REGISTER_CHECKED_STORED(UnderwaterBombStateConfig);
REGISTER_STORED(UnderwaterBombView);
REGISTER_STORED(UnderwaterBombExplosionEffect);

namespace {}

std::vector<AssetUid> UnderwaterBombConfig::GetAssets() const {
  return ValidAssets(
      {_dragViewReference, _explosionPrefabReference, _bombConsumableConfigReference, _removeClipReference});
}

// Only the drag view and the explosion prefab are required; the consumable config and the removal
// sound may stay unset.
std::vector<std::string> UnderwaterBombConfig::Validate() const {
  std::vector<std::string> errors;
  if (!_dragViewReference.IsSet()) errors.emplace_back("_dragViewReference is not set");
  if (!_explosionPrefabReference.IsSet()) errors.emplace_back("_explosionPrefabReference is not set");
  return errors;
}

Ref<IState> UnderwaterBombStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<UnderwaterBombState>(model, item);
}

std::vector<AssetUid> UnderwaterBombStateConfig::GetConfigAssets() const {
  // Extends the base list instead of replacing it, or the assets named there would be lost.
  std::vector<AssetUid> assets = BaseLocationStateConfig::GetConfigAssets();
  if (_bombConfigReference.IsSet()) assets.emplace_back(_bombConfigReference);
  return assets;
}

std::vector<std::string> UnderwaterBombStateConfig::Validate() const {
  // Only a count of 1 or more needs a consumable. With a count of 0 it may be missing, and OnEnter
  // then sets up no bubble.
  if (GetConsumableInfo().Count >= 1 && !GetConsumableInfo().ItemConsumableConfig) return {"ConsumableInfo is not set"};
  return {};
}

// The puff.

Task<> UnderwaterBombExplosionEffect::Explode(bool destroyOnComplete) {
  // Keeps the effect alive over the wait, even if the caller drops its own reference.
  const Ref<UnderwaterBombExplosionEffect> held = this;
  if (!_skeletonAnimation || _animationState.empty()) co_return;
  _skeletonAnimation->Owner()->SetActive(true);
  // Played once and not looped, since the wait below ends with the entry's completion.
  const auto entry = _skeletonAnimation->State()->SetAnimation(0, _animationState, false);
  if (!entry) co_return;
  const TaskSource<> done;
  // The lambda's copy of `done` completes the task awaited below. The subscription is kept in a
  // local so that it lasts until then.
  const Subscription completion =
      entry->OnComplete.Subscribe(this, [done](const Ref<TrackEntry>&) { done.Complete(); });
  co_await done.GetTask();
  // Tested again, since the animation may have gone during the wait.
  if (_skeletonAnimation) _skeletonAnimation->Owner()->SetActive(false);
  if (destroyOnComplete) Owner()->Destroy();
}

// The bomb's figure.

void UnderwaterBombView::OnInitialize() {
  ClickableView::OnInitialize();
  Subscribe();
}

void UnderwaterBombView::OnRelease() {
  ClickableView::OnRelease();
  Unsubscribe();
  // Ends the waits of a running explosion. Its callback is still called before Explode throws
  // CancelledError, so the state waiting for the blast is not left hanging.
  CancelExplosion();
}

void UnderwaterBombView::Subscribe() {
  // Drops an earlier subscription first, so that a repeated call does not leave two.
  _compositeDisposable = {};
  _compositeDisposable += Message::LocationLogicProvider::ReleaseUnderwaterLocationLogicProvider::Subscribe(
      this, [this] { CancelExplosion(); });
}

void UnderwaterBombView::Unsubscribe() { _compositeDisposable = {}; }

void UnderwaterBombView::CancelExplosion() {
  // The source leaves the field before it is cancelled, so code that runs on the cancellation
  // finds none to cancel again.
  if (const auto source = std::exchange(_cancellationToken, std::nullopt)) source->Cancel();
}

Task<> UnderwaterBombView::Explode(Action onExplosion) {
  const Ref<UnderwaterBombView> held = this;
  CancelExplosion();
  // Linked to the session's token, so the end of the session stops the waits just as the view's
  // release does.
  _cancellationToken.emplace(CancellationSource::Linked(Session::Token()));
  const CancellationToken token = _cancellationToken->Token();
  if (std::exchange(_explosionActive, true)) co_return;
  PreExplode();
  if (_animator && !_explodeTrigger.empty()) _animator->SetTrigger(_explodeTrigger);

  // Whoever waits for the blast goes on, also when the map goes away meanwhile.
  const auto blasted = std::make_shared<bool>(false);
  // The lambda is copied into Play, so its flag is shared: whichever copy is called first runs the
  // callback, and later calls do nothing.
  const auto blast = [blasted, onExplosion] {
    if (!std::exchange(*blasted, true) && onExplosion) onExplosion();
  };
  // A failure comes back as false instead of an exception, so the call below is reached in any
  // case. After a full run that call has no effect.
  const bool ran = co_await SafeAwait(Play(token, blast), {}, LogFailure::No);
  blast();
  // Whatever stopped Play, the caller sees a cancellation, and only after the callback has run.
  if (!ran) throw CancelledError();
}

Task<> UnderwaterBombView::Play(CancellationToken token, Action blast) {
  const Ref<UnderwaterBombView> held = this;
  co_await Delay(FromSeconds(_explosionDuration), token);
  blast();
  std::vector<Task<>> explosions;
  for (int wave = 0; wave < _explosionWaveLength; ++wave) {
    SpawnWave(wave, explosions);
    // Waits after the last wave too, so three waves take three delays.
    co_await Delay(FromSeconds(_explosionWaveDelay), token);
  }
  // Goes on when the first effect ends, not the last. Without effects there is nothing to wait
  // for, so the wait is skipped.
  if (!explosions.empty()) co_await WhenAny(explosions);
}

void UnderwaterBombView::SpawnWave(int wave, std::vector<Task<>>& explosions) {
  // Without a prefab nothing appears, but the waves keep their timing, as Play waits after each of
  // them.
  if (!_explosionPrefab) return;
  // Waves count from 0, so the first already stands one offset away: with an offset of 2, three
  // waves stand at 2, 4 and 6.
  const float offset = _explosionOffset * static_cast<float>(wave + 1);
  // One effect on each side of the bomb along the x and y axes, all at the same distance.
  for (const Vector3 position :
       {Vector3{-offset, 0, 0}, Vector3{offset, 0, 0}, Vector3{0, -offset, 0}, Vector3{0, offset, 0}}) {
    const auto effect = Instantiate(_explosionPrefab, Owner());
    effect->Owner()->SetLocalPosition(position);
    // With false the effect is only switched off at its end and not destroyed.
    explosions.push_back(effect->Explode(false));
  }
}

// The blast.

Task<bool> UnderwaterBombExplodeCommand::Execute(this UnderwaterBombExplodeCommand self) {
  // Works on a tiled location only. With other logic, without its explosion module or without a
  // bomb config, the command answers false and hits nothing.
  const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic());
  const auto module = logic ? logic->LocationItemsExplosionModule() : nullptr;
  if (!module || !self._bombConfig) co_return false;
  // A blast that waits behind another holds the record until it has run.
  const auto record = New<LocationExplodingItems>();
  // Negative damage becomes 0 before the cast, since -1 would turn into 4294967295 as a uint32_t.
  module->Explode(self._axialPosition, static_cast<uint32_t>(std::max(0, self._bombConfig->Damage())), record, nullptr);
  if (record->IsEmpty()) co_return false;
  // Each removed item gets an effect that is started but not awaited, so the command can answer
  // while they still play.
  for (const auto& item : record->ItemsToRemove())
    PlayRemoveEffect(self._bombConfig, logic->GetWorldPosition(item->Model()->AxialPosition())).Forget();
  co_return true;
}

// Takes its arguments by value, because it runs on after the command that started it has ended.
Task<> UnderwaterBombExplodeCommand::PlayRemoveEffect(Ref<IUnderwaterBombConfig> bombConfig, Vector3 worldPosition) {
  if (!AssetReferenceIsValid(bombConfig->ExplosionPrefabReference())) co_return;
  const auto instance = co_await CustomInstantiate(bombConfig->ExplosionPrefabReference(), nullptr, true);
  if (!instance) co_return;
  instance->SetPosition(worldPosition);
  if (AssetReferenceIsValid(bombConfig->RemoveClipReference()))
    PlayEffectCommand{AssetReferenceAudioClip(bombConfig->RemoveClipReference().AssetGuid())}.Execute().Forget();
  // A template without the puff stays where it was put.
  if (const auto effect = instance->GetComponent<UnderwaterBombExplosionEffect>()) {
    // Returns at once when the effect has no animation, and the instance is then destroyed
    // straight away. Alive is asked because the instance may have gone during the wait.
    co_await effect->Explode(false);
    if (Alive(instance)) instance->Destroy();
  }
}

// The bomb on the map.

std::vector<Ref<BaseAttachment>> UnderwaterBombState::GetAttachments() {
  return Config().GetAttachmentContainer()->GetAttachments();
}

// OnEnter subscribes to the view's clicks, so the view has to be created in this earlier step.
Task<> UnderwaterBombState::OnPrepare() { _view = co_await CreateView<UnderwaterBombView>(Config().ViewReference()); }

Task<> UnderwaterBombState::OnEnter() {
  const Ref<UnderwaterBombState> held = this;
  if (const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic())) {
    _highlightModule = logic->LocationItemsHighlightModule();
    _explosionModule = logic->LocationItemsExplosionModule();
  }
  // A bomb without a consumable gets no bubble, no click handlers and no bomb config.
  if (!Config().GetConsumableInfo().ItemConsumableConfig) co_return;

  // The place popup of a planted bomb is in memory before the player asks for it.
  if (const auto shared = co_await TryLoadAssetCommand<IUnderwaterConfig>().Execute())
    co_await TryLoad<Object>(shared->PlantBombPopupPrefabReference());
  // The state may have been left during the loads. Subscribing after that would add handlers when
  // OnExit has already run.
  if (!IsEntered()) co_return;
  _bombConfig = co_await TryLoad<IUnderwaterBombConfig>(Config().BombConfigReference());
  if (!IsEntered()) co_return;
  // Not fatal: the bubble still appears, but without the config a tap on it pays nothing and no
  // targets blink.
  if (!_bombConfig) Log::Error("[UnderwaterBombState] " + Model()->Uid() + " has no bomb config");

  CompositeDisposable += _view->ClickEvent().Subscribe(this, &UnderwaterBombState::OnViewClick);
  const auto model = NewBubbleModel<ExpeditionConsumableBubbleModel>(_view, PivotType::Top);
  model->GetConsumableInfo = Bind(this, &UnderwaterBombState::GetConsumableInfo);
  model->ClickAction = Bind(this, [this] { OnBubbleClick().Forget(); });
  _bubblePresenter = New<BaseCustomizableBubblePresenter>(model);
  _bubblePresenter->HideOnUiTargetClick = [] { return true; };
  _bubblePresenter->HideOnWorldTargetClick = [] { return true; };
  _bubblePresenter->HideOnGameObjectTargetClick = [] { return true; };

  CompositeDisposable += Message::Clouds::Update::Subscribe(this, [this] { OnFirstLook().Forget(); }, 0);
  const uint32_t itemId = Model()->ItemId();
  CompositeDisposable +=
      Message::Expedition::LocationItem::Select::SubscribeFor(itemId, this, [this] { ShowBubble(); }, 0);
  CompositeDisposable +=
      Message::Expedition::LocationItem::Unselect::SubscribeFor(itemId, this, [this] { HideBubble(); }, 0);
  CompositeDisposable += Message::Input::Click::Subscribe(
      this, [this](const Message::Input::Click& click) { OnClick(click.ClickTarget); }, 0);
  // A bomb that is already in full view on entering counts as seen, so only one uncovered later
  // opens its bubble by itself.
  _firstLookBubbleShown = VisibleAlpha() >= 1;
}

void UnderwaterBombState::OnExit() {
  // Taken out of the field before it is disposed, so that the methods that test the field find no
  // half-closed presenter.
  if (const auto presenter = std::exchange(_bubblePresenter, nullptr)) presenter->Dispose();
  // Has to come before the module is let go, or the targets would go on blinking.
  if (_highlightModule) _highlightModule->Hide(this);
  _highlightModule = nullptr;
  _explosionModule = nullptr;
}

// Uncovered by the fog at last, it shows its price and reach once.
Task<> UnderwaterBombState::OnFirstLook() {
  if (_firstLookBubbleShown || VisibleAlpha() < 1) co_return;
  // Set before the wait, so another cloud update in the meantime does not show the bubble a second
  // time.
  _firstLookBubbleShown = true;
  co_await NextFrame(Session::Token());
  if (IsEntered()) ShowBubble();
}

void UnderwaterBombState::ShowBubble() {
  if (_bubblePresenter && !IsBusy()) _bubblePresenter->ShowTarget();
}

void UnderwaterBombState::HideBubble() {
  if (_bubblePresenter) _bubblePresenter->HideTarget();
}

bool UnderwaterBombState::IsBubbleVisible() const { return _bubblePresenter && _bubblePresenter->IsVisible(); }

void UnderwaterBombState::OnViewClick() {
  if (_view->ExplosionActive() || IsBusy()) return;
  PlaySound(Config().ClickClip());
  if (!Config().GetConsumableInfo().ItemConsumableConfig) return;
  ShowBubble();
  UpdateHighlight();
}

// A tap on the bomb or on its bubble keeps both; a tap on another part of the interface closes the bubble through its
// presenter and leaves the blinking; any other tap ends both.
void UnderwaterBombState::OnClick(const Ref<IClickTarget>& target) {
  // Without a view or a target the tap counts as one elsewhere and ends both.
  if (_view && target) {
    if (const auto onObject = As<GameObjectClickTarget>(target); onObject && onObject->GameObject == _view->Owner())
      return;
    if (As<UiClickTarget>(target)) return;
  }
  HideBubble();
  if (_highlightModule) _highlightModule->Hide(this);
}

void UnderwaterBombState::UpdateHighlight() {
  if (!_highlightModule || !_explosionModule || !_bombConfig) return;
  // Clears the earlier set first, so items no longer in reach stop blinking.
  _highlightModule->Hide(this);
  const auto record = New<LocationExplodingItems>();
  // Passes the same cell and the same clamped damage as the explode command does. The two have to
  // change together, or the blinking would announce another blast than the one that follows.
  _explosionModule->CollectItemsForExplosion(Model()->AxialPosition(),
                                             static_cast<uint32_t>(std::max(0, _bombConfig->Damage())), record);
  auto items = record->GetAllItems();
  // The bomb's own item blinks along with its targets.
  if (const auto item = Parent()) items.push_back(item);
  _highlightModule->Show(this, items);
}

Task<ExpeditionConsumableInfo> UnderwaterBombState::GetConsumableInfo() const {
  return ExpeditionConsumableInfo::BoosterOrPrice(Config().BoosterUid(), Config().GetConsumableInfo());
}

// A free-bomb booster pays first; else the bomb's price, bought in the bank when the player is short. Only a payment
// that went through sets it off.
Task<> UnderwaterBombState::OnBubbleClick() {
  const Ref<UnderwaterBombState> held = this;
  if (IsBusy() || !_bombConfig) co_return;
  // Kept in a local, so the hold lasts over the waits below until this coroutine ends.
  const auto paying = _paying.TryHold();
  PlaySound(Config().ClickClip());
  HideBubble();

  const HeldBoosters boosters = co_await GetConsumableBoostersCommand{Config().BoosterUid()}.Execute();
  if (!IsEntered()) co_return;
  if (boosters.Has()) {
    const bool spent =
        co_await SpendConsumableBoostersCommand{
            .Uid = Config().BoosterUid(),
            .Count = 1,
            .SpendReason = Global::Analytics::ChangeResourceReasons::MAP_DYNAMITE_USE}
            .Execute();
    if (spent && IsEntered()) Explode().Forget();
    // A booster that could not be spent ends the tap here; the price is not charged in its place.
    co_return;
  }

  const ConsumableInfo price = Config().GetConsumableInfo();
  // The consumable is set here, because OnEnter builds the bubble only for a bomb that has one.
  const std::string uid = price.ItemConsumableConfig->Uid();
  if (ConsumableUtility::GetConsumableCount(uid) < price.Count) {
    // The bomb is no currency: its own bank sells it.
    co_await SafeAwait(BuyBankConsumableCommand{price.ItemConsumableConfig}.Execute(), {}, LogFailure::No);
    // The count decides, not how the bank visit ended: with a price of 3 and 2 in hand afterwards,
    // nothing is spent.
    if (!IsEntered() || ConsumableUtility::GetConsumableCount(uid) < price.Count) co_return;
  }
  const bool cancelled = co_await WasCancelled(
      SpendConsumablesCommand{.Consumables = {price},
                              .SpendReason = Global::Analytics::ChangeResourceReasons::MAP_DYNAMITE_USE,
                              .SpendObjectName = Model()->Uid(),
                              .StillWanted = WhileEntered()}
          .Execute());
  if (!cancelled && IsEntered()) Explode().Forget();
}

Task<bool> UnderwaterBombState::Explode() {
  const Ref<UnderwaterBombState> held = this;
  // Raised before the first wait, so a second call answers false instead of starting another
  // blast.
  if (std::exchange(_exploding, true)) co_return false;
  if (const auto presenter = std::exchange(_bubblePresenter, nullptr)) presenter->Dispose();
  // Copied into locals before the waits, so the blast and the removal can finish even if the state
  // is left meanwhile.
  const Ref<ILocationItem> item = Parent();
  const Ref<Context> context = GetContext();
  const Vector2Int cell = Model()->AxialPosition();
  const Ref<IUnderwaterBombConfig> bombConfig = _bombConfig;

  const TaskSource<> blast;
  // The animation is started but not awaited yet. Waiting for its blast moment alone lets the
  // items be hit while the waves still play, and a cancelled animation reports that moment too.
  const Task<> explosion = _view->Explode([blast] { blast.Complete(); });
  co_await blast.GetTask();
  const Task<bool> command = UnderwaterBombExplodeCommand(cell, bombConfig).Execute();
  // Waits for both the animation and the command, and swallows their failures, so that a bomb
  // already paid for still leaves the map.
  co_await SafeAwait(WhenAll({Task<>(explosion), Task<>(command)}), {}, LogFailure::No);
  if (item) RemoveLocationItemCommand{context, {item}}.Execute().Forget();
  // OnExit clears the module, so a state left during the blast has nothing more to hide.
  if (_highlightModule) _highlightModule->Hide(this);
  co_return true;
}

}  // namespace Tidewell
