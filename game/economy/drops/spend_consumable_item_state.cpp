/*
 * Keeps an item as it is until its price is paid, then processes the reward and leaves. OnEnter
 * builds the price popup, and a bubble if the config names one; a tap on either the item or the
 * bubble opens the popup, whose button runs TrySpendConsumables. That hides the popup, lets
 * StartPayment choose the way to pay, awaits it and finishes in OnConsumableSpended. _paying
 * covers the time of the payment and _isPaid the time after it, so the price is not asked for
 * twice.
 */
#include "game/economy/drops/spend_consumable_item_state.h"

#include "game/commerce/bank/discount/i_beginner_discount_provider.h"
#include "game/core/collections/lists.h"
#include "game/economy/auto_factories/decorations/decoration_factory_bubbles.h"
#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/tools/spend_tool_command.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

std::vector<Ref<BaseAttachment>> SpendConsumableItemState::GetAttachments() {
  const auto& container = Config().GetAttachmentContainer();
  return container ? container->GetAttachments() : std::vector<Ref<BaseAttachment>>();
}

Task<> SpendConsumableItemState::OnEnter() {
  // Comes before the click subscription, because OnClick uses the popup presenter without a null
  // check.
  CreatePopup();
  if (Config().OverrideBubble().IsSet()) CreateBubble();
  UpdateBubble();
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &SpendConsumableItemState::OnClick);
  CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(this, [this](const auto& update) {
    if (Contains(update.Items, Parent())) UpdateBubble();
  });
  co_return;
}

// Leaves the popup presenter null, which TrySpendConsumables checks before and after the payment.
void SpendConsumableItemState::OnExit() { DisposeAll(_bubblePresenter, _spendConsumableWindowPresenter); }

void SpendConsumableItemState::CreatePopup() {
  const auto popup = Config().CreatePopupModel();
  popup->ButtonClick = Bind(this, &SpendConsumableItemState::TrySpendConsumables);
  // Builds one search for two uses: without a consumable it gives the position the lens starts
  // from, and with one it is executed to select an item.
  const auto search = [this](Ref<ItemConsumableConfig> wanted) {
    SelectLocationItemCommand select{.Consumable = std::move(wanted),
                                     .AxialItemUid = Config().LensAnchorItemUid(),
                                     .ShowPointer = true,
                                     .Select = true};
    // The configured anchor item goes first; this item's own position is filled in only when there
    // is no anchor.
    if (select.AxialItemUid.empty()) select.AxialPosition = Model()->AxialPosition();
    return select;
  };
  popup->LensFrom = search(nullptr).CalculateAxialPosition();
  // The search is captured by copy, since the local one is gone by the time the lens is clicked.
  popup->LensClick = Bind(this, [search](const Ref<ItemConsumableConfig>& wanted) { return search(wanted).Execute(); });
  _spendConsumableWindowPresenter = New<SimpleUiElementPresenter<SpendConsumablePopupModel>>(popup);
}

void SpendConsumableItemState::CreateBubble() {
  const auto model = NewBubbleModel<DecorationFactoryReadyBubbleModel>(_view, PivotType::Top);
  model->OnClick = Bind(this, &SpendConsumableItemState::OnClick);
  model->OnPivotAdded = Bind(_view, &BaseView::AddPivot);
  model->OnPivotRemoved = Bind(_view, &BaseView::RemovePivot);
  model->Icon = [icon = Config().OverrideBubbleIcon()] { return icon; };
  _bubblePresenter = New<SimpleUiElementPresenter<ClickableBubbleModel>>(model, Config().OverrideBubble());
}

void SpendConsumableItemState::UpdateBubble() {
  if (_bubblePresenter && VisibleAlpha() >= 1)
    _bubblePresenter->ShowTarget();
  else
    HideAll(_bubblePresenter);
}

void SpendConsumableItemState::OnClick() {
  if (_paying.IsBusy() || _isPaid) return;
  PlaySound(Config().ClickClip());
  _spendConsumableWindowPresenter->ShowTarget();
}

Task<> SpendConsumableItemState::TrySpendConsumables() {
  if (_isPaid || !_spendConsumableWindowPresenter) co_return;
  // Lives until the coroutine ends, so it spans the whole payment and is also released when that
  // is cancelled.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  _spendConsumableWindowPresenter->HideTarget();

  const auto payment = StartPayment();
  // With no way to pay, the popup is already hidden and the item stays unpaid; the next tap opens
  // the popup again.
  if (!payment) co_return;
  co_await *payment;
  // A player who does not pay cancels the task at the await above, so this is reached only after a
  // payment. The null check covers a state that was left meanwhile.
  if (_spendConsumableWindowPresenter) OnConsumableSpended();
}

// Nothing when a tool is short that the tool popup does not sell.
std::optional<Task<>> SpendConsumableItemState::StartPayment() const {
  const auto& price = Config().CostConsumables();
  const auto stillHere = WhileEntered();
  // The tool popup is used only when it is switched on and something is short. With a price of 5
  // and 5 in stock the normal command pays, whatever the switch says.
  if (!Config().UseSpendToolPopup() || ConsumableUtility::IsConsumablesEnough(price)) {
    // With confirmation on, both flags below become false and the config's DisableBuyMissings has
    // no effect here. With it off, the popup is disabled and that setting decides.
    const bool asks = Config().UseConfirmationPopup();
    return SpendConsumablesCommand{.Consumables = price,
                                   .SpendReason = "change_state",
                                   .SpendObjectName = Model()->Uid(),
                                   .DisablePopup = !asks,
                                   .DisableBuyMissings = !asks && Config().DisableBuyMissings(),
                                   .StillWanted = stillHere}
        .Execute();
  }
  // Picks the first entry that is short and whose single unit costs more than 1 diamond; an entry
  // at a price of 1 is passed over. The command gets the full count of the entry, not the gap: 5
  // needed and 3 owned asks for 5.
  for (const ConsumableInfo& entry : price)
    if (ConsumableUtility::GetLackingConsumableCount(entry) > 0 &&
        entry.ItemConsumableConfig->GetDiamondPrice(
            1, GetConsumablesPurchaseDiscount(entry.ItemConsumableConfig->Uid())) > 1)
      return SpendToolCommand{entry.ItemConsumableConfig, "speedup", Model()->Uid(), entry.Count, stillHere}.Execute();
  return std::nullopt;
}

void SpendConsumableItemState::OnConsumableSpended() {
  // Set before the reward and the exit, so a click or a second call from then on returns early.
  _isPaid = true;
  PlaySound(Config().BuyClip());
  if (const auto& reward = Config().GetAttachmentContainer()) ProcessAttachments(reward, Model()->Uid());
  InvokeExit(SpendConsumableExitPoint::SpendedConsumable);
}

}  // namespace Tidewell
