/*
 * Runs the reward popups at the end of a season as tasks a caller can await.
 * ShowBattlePassFinalReward groups the rewards, picks a popup by the number of groups and waits on
 * a TaskSource; the small popup completes it in OnDestroyElement, the big one through the model's
 * OnHide. Both popups load a description per reward and fill BattlePassRewardViewElement models
 * from it, the small one through a list, the big one by instantiating elements itself. Loading
 * suspends, so the popups hold a reference to themselves and check that their scene object is
 * still alive before touching the scene again.
 */
#include "game/battle_pass/ui/battle_pass_finish_popups.h"

#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/set_active.h"
#include "game/battle_pass/season/battle_pass_utility.h"
#include "game/battle_pass/ui/battle_pass_reward_tooltip.h"
#include "game/location/input/pointer/pointer_components.h"
#include "game/location_items/attachments/attachment.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/configs/location_item_config.h"
#include "game/location_items/configs/shop_product_trait.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/services/content/commands/config_commands.h"
#include "game/services/content/commands/item_description_commands.h"
#include "game/services/localization/localization_utility.h"
#include "game/ui/framework/commands/show_element_command.h"
#include "game/ui/rewards/effect_utility.h"
#include "game/ui/rewards/popups/give_reward_popup_models.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/tooltips/tooltip_presenters.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

REGISTER_STORED(BattlePassRewardViewElement);
REGISTER_STORED(BattlePassFinishPopup);
REGISTER_STORED(BattlePassFinishBigPopup);

namespace {

// Texts and icon come from the loaded description, the count from the attachment itself.
// Attachment stays unset here; the big popup fills it in afterwards.
Ref<BattlePassRewardViewElementModel> ViewModel(const Ref<IItemAttachment>& reward, const ConsumableDescription& shown,
                                                Ref<IUiElement> parent) {
  auto model = New<BattlePassRewardViewElementModel>();
  model->TitleKey = shown.NameKey;
  model->DescriptionKey = shown.DescriptionKey;
  model->Icon = shown.Icon;
  model->Count = reward->Count();
  model->Parent = std::move(parent);
  return model;
}

// A null reward or one without a config gives an empty uid instead of a null dereference.
std::string ItemUid(const Ref<IItemAttachment>& reward) {
  const auto config = reward ? reward->ItemConfig() : nullptr;
  return config ? config->Uid() : std::string();
}

}  // namespace

// The object parameter is taken by value, so the coroutine frame owns the rewards and the command
// itself may be a temporary.
Task<> ShowBattlePassFinalReward::Execute(this ShowBattlePassFinalReward self) {
  const TaskSource<> done;
  const auto grouped = co_await BattlePassUtility::GroupAsItemAttachments(self._rewards);
  Ref<IUiElementModel> model;
  // The limit applies to groups, not to single rewards: 14 rewards that group into 9 open the
  // small popup, 10 groups still do, and 11 open the big one.
  if (int(grouped.size()) > REWARDS_DIVIDER) {
    auto big = New<BattlePassFinishBigPopupModel>();
    big->PendingRewards = grouped;
    big->OnHide = [done] { done.Complete(); };
    model = big;
  } else {
    auto small = New<BattlePassFinishPopupModel>();
    small->PendingRewards = grouped;
    small->IsPremium = self._isPremium;
    small->CompletionSource = done;
    model = small;
  }
  // Showing is not awaited; what ends this command is the source handed to the popup, so a new way
  // of closing must still complete it.
  ShowElementCommand(model, true).Execute().Forget();
  co_await done.GetTask();
}

Task<> ShowBattlePassClaimedRewardsCommand::Execute(this ShowBattlePassClaimedRewardsCommand self) {
  auto model = New<GiveRewardsFromChestPopupModel>();
  model->PickUpCompletionSource = self._completionSource;
  model->Rewards = self._claimedRewards;
  // Two waits in a row: first for the show command, then for the pick-up that completes the source
  // shared with the model.
  co_await ShowElementCommand(model, true).Execute();
  co_await self._completionSource.GetTask();
}

Task<> BattlePassRewardViewElement::OnCreateElement() {
  UpdateCount();
  UpdateIcon();
  CreateTooltip();
  co_await BaseUiElement::OnCreateElement();
}

// The text is set before the width, so that the width is fitted to the new count.
void BattlePassRewardViewElement::UpdateCount() {
  if (!_consumableCount) return;
  _consumableCount->SetText(LocalizationUtility::ToTimesString(Model()->Count));
  _consumableCount->SetPreferredWidth();
}

void BattlePassRewardViewElement::UpdateIcon() {
  if (!_consumableIcon) return;
  // White is the neutral tint, so the icon keeps its own colours.
  _consumableIcon->SetColor(Color::White());
  _consumableIcon->SetOverrideSprite(Model()->Icon);
}

void BattlePassRewardViewElement::CreateTooltip() {
  auto tooltip = New<BattlePassRewardTooltipModel>();
  tooltip->TargetRectTransform = GetRect();
  tooltip->Title = Model()->TitleKey;
  tooltip->Description = Model()->DescriptionKey;
  // Observers on inactive children are collected too, so parts switched off at creation are not
  // left out of the tooltip's list.
  tooltip->ObserverComponents = Owner()->GetComponentsInChildren<IObserverComponent>(Inactive::Include);
  _tooltipPresenter = New<LayoutTooltipPresenter>(tooltip);
}

// Hides just the count; the icon is left as it is.
void BattlePassRewardViewElement::OnEffectPlayed() {
  SetActive(_consumableCount ? _consumableCount->Owner() : nullptr, false);
}

Task<> BattlePassRewardViewElement::OnDestroyElement() {
  // The field is emptied before Dispose runs, so the presenter cannot be disposed twice through
  // it.
  if (_tooltipPresenter) std::exchange(_tooltipPresenter, nullptr)->Dispose();
  co_await BaseUiElement::OnDestroyElement();
}

Task<> BattlePassFinishPopup::OnCreateElement() {
  co_await BaseUiElement::OnCreateElement();
  const Ref<BattlePassFinishPopup> self(this);
  const auto& model = Model();
  SetActive(_premiumContent, model->IsPremium);
  SetActive(_defaultContent, !model->IsPremium);
  const bool empty = model->PendingRewards.empty();
  SetActive(_emptyContent, empty);
  SetActive(_rewardsContent, !empty);
  // The buttons get their handlers after this wait, so a tap cannot take the rewards while the
  // list is still loading.
  if (!empty) co_await CreatePendingRewards(model->PendingRewards);
  // The reference above keeps the object in memory, not its scene object, which may have been
  // destroyed during the wait.
  if (!Alive(self->Owner())) co_return;
  if (_takeButton) EngineEvents() += _takeButton->OnClick.Subscribe(this, &BattlePassFinishPopup::OnTakeClick);
  if (_okButton) EngineEvents() += _okButton->OnClick.Subscribe(this, &BattlePassFinishPopup::OnOkClick);
}

// The vector is a copy, so the loop does not depend on the model across its waits. Descriptions
// load one after another, which keeps the rewards in order, and the list is filled once at the
// end.
Task<> BattlePassFinishPopup::CreatePendingRewards(std::vector<Ref<IItemAttachment>> rewards) {
  const Ref<BattlePassFinishPopup> self(this);
  std::vector<Ref<BattlePassRewardViewElementModel>> models;
  for (const auto& reward : rewards) {
    const auto shown = co_await TryLoadConsumableDescriptionCommand(ItemUid(reward)).Execute();
    models.push_back(ViewModel(reward, shown, Ref<IUiElement>(this)));
  }
  if (Alive(self->Owner()) && _itemsList && _elementViewPrefab) _itemsList->SetData(_elementViewPrefab, models);
}

void BattlePassFinishPopup::OnTakeClick() { Hide(); }
void BattlePassFinishPopup::OnOkClick() { Hide(); }

// All rewards fly from one point, the position of the list's parent, or the popup's own when there
// is no list or parent. The big popup starts each reward from its own element instead.
void BattlePassFinishPopup::ShowFlyEffect() {
  const auto parent = _itemsList ? _itemsList->Owner()->Parent() : nullptr;
  const Vector3 from = parent ? parent->Position() : Owner()->Position();
  EffectUtility::CreateOverlayConsumableEffects(from, Model()->PendingRewards, 0);
}

// Flying the rewards here rather than in the click handlers covers any way the popup is destroyed.
// It comes before the base teardown because it still reads scene positions. The source completes
// even when there was nothing to fly, or the waiting command would hang.
Task<> BattlePassFinishPopup::OnDestroyElement() {
  if (!Model()->PendingRewards.empty()) ShowFlyEffect();
  Model()->CompletionSource.Complete();
  co_await BaseUiElement::OnDestroyElement();
}

Task<> BattlePassFinishBigPopup::OnCreateElement() {
  // The first sibling lies beneath the others, so this button catches the taps that the rest do
  // not.
  if (_emptySpaceButton) _emptySpaceButton->Owner()->SetAsFirstSibling();
  // The three buttons do the same thing and work from the start, before the rewards have loaded. A
  // tap during loading flies the elements made so far.
  for (const auto& button : {_takeButton, _closeButton, _emptySpaceButton})
    if (button) EngineEvents() += button->OnClick.Subscribe(this, &BattlePassFinishBigPopup::OnTakeClick);
  co_await CreatePendingRewards(Model()->PendingRewards);
  co_await BaseUiElement::OnCreateElement();
}

Task<> BattlePassFinishBigPopup::CreatePendingRewards(std::vector<Ref<IItemAttachment>> rewards) {
  const Ref<BattlePassFinishBigPopup> self(this);
  const CancellationToken token = Lifetime();
  // Starts from an empty list, so a second run would not fly the same elements twice.
  _rewards.clear();
  for (const auto& reward : rewards) {
    const auto attachment = New<ItemAttachment>(reward->ItemConfig(), reward->Count());
    const auto shown = co_await TryLoadConsumableDescriptionCommand(ItemUid(reward)).Execute();
    // Nothing is made once the popup has gone.
    if (token.IsCancelled() || !Alive(self->Owner()) || !_attachmentPrefab || !_attachmentsParent) co_return;
    const auto element = Instantiate(_attachmentPrefab, _attachmentsParent);
    // The name joins the prefab's name and the uid: prefab "Reward" with uid "coin" becomes
    // "Reward.coin".
    element->Owner()->SetName(_attachmentPrefab->Owner()->Name() + "." + ItemUid(reward));
    auto model = ViewModel(reward, shown, Ref<IUiElement>(this));
    model->Attachment = attachment;
    // The model goes in before the element is registered, because its OnCreateElement reads
    // Model() without a null check.
    element->SetModel(model);
    // The pair holds the same attachment object as the element's model; the effects and the shop
    // marker both work from this list.
    _rewards.emplace_back(element, attachment);
    RegisterElement(element, _attachmentsParent);
  }
}

void BattlePassFinishBigPopup::StartConsumableEffects() {
  std::vector<EffectUtility::ElementAttachment> flying;
  for (const auto& [element, attachment] : _rewards) flying.push_back({element, attachment});
  EffectUtility::CreateOverlayConsumableEffects(flying, 0);
}

// The effects need _rewards, which OnDestroyElement clears, so they start before Hide.
// ShowShopMarker runs on unawaited and may outlast the popup.
void BattlePassFinishBigPopup::OnTakeClick() {
  StartConsumableEffects();
  ShowShopMarker(_rewards).Forget();
  Hide();
}

// Static and given its own copy of the list, so it can go on loading configs after the popup has
// cleared _rewards or gone.
Task<> BattlePassFinishBigPopup::ShowShopMarker(std::vector<Shown> rewards) {
  for (const auto& [element, attachment] : rewards) {
    const auto found = co_await TryLoadLocationItemConfigCommand<LocationItemConfig>(ItemUid(attachment)).Execute();
    // Received is published just for items whose config was found and carries the shop product
    // trait; the rest are skipped.
    if (found.Config && found.Config->TryGetTrait<IShopProductTrait>())
      Message::LocationItem::Received::Publish(Ref<ILocationItemConfig>(found.Config));
  }
}

// Drops the references to the elements and attachments; a shop marker run still under way keeps
// its own.
Task<> BattlePassFinishBigPopup::OnDestroyElement() {
  _rewards.clear();
  co_await BaseUiElement::OnDestroyElement();
}

}  // namespace Tidewell
