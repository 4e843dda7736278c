/*
 * Runs a hut that takes one delivery of goods. Entering wires the click, builds a bubble with the
 * price and a popup, and follows visibility updates for the bubble. A tap on the hut or its bubble
 * opens the popup, whose button starts the payment; a payment that ends while the state is still
 * entered gives the rewards and leaves through the configured exit point. The busy flag and the
 * delivered flag are shared by these steps and keep a second tap from paying again.
 */
#include "game/location_items/world/folk/wigwam_state.h"

#include <algorithm>

#include "game/economy/consumables/commands/spend_consumables_command.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/economy/consumables/popups/spend_consumable_popup_model.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/provider/location_items_utility.h"
#include "game/location_items/selection/select_item_commands.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/simple_bubbles.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

REGISTER_STORED(WigwamStateConfig);

Ref<IState> WigwamStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<WigwamState>(model, item);
}

Task<> WigwamState::OnEnter() {
  _clicks = _view->ClickEvent().Subscribe(this, &WigwamState::OpenPopup);

  // The bubble and the popup are given the same single cost from the config, each as a list of
  // one, and TryRepair spends that same cost, so the price shown is the price taken.
  const auto bubble = NewBubbleModel<WigwamBubbleModel>(_view, PivotType::Top, Model()->Uid());
  bubble->Consumables = std::vector<ConsumableInfo>{Config().RequiredConsumables()};
  bubble->OnClick = Bind(this, &WigwamState::OpenPopup);
  bubble->ShowCheckmark = true;
  _bubble = New<SimpleUiElementPresenter<WigwamBubbleModel>>(bubble);

  const auto popup = New<SpendConsumablePopupModel>();
  popup->ButtonClick = Bind(this, [this] { TryRepair().Forget(); });
  popup->Consumables = {Config().RequiredConsumables()};
  popup->HeaderLocalizationKey = Config().SpendConsumablesHeaderKey();
  popup->BodyLocalizationKey = Config().SpendConsumableDescriptionKey();
  popup->IsEmptyBody = Config().IsEmptyDescription();
  const std::string& button = Config().ButtonLocalizationKey();
  popup->ButtonLocalizationKey =
      button.find_first_not_of(" \t\r\n") == std::string::npos ? "location_1.ababuin.ok" : button;
  popup->ShowCurrentAmount = true;
  popup->DisableBuyMissings = true;
  popup->Behaviour = Config().UseDefaultButtonBehaviour()
                         ? SpendConsumablePopupModel::ButtonBehaviour::AlwaysShowDefaultInteract
                         : SpendConsumablePopupModel::ButtonBehaviour::AlwaysShowAndInteract;
  popup->LensFrom = Model()->AxialPosition();
  // The lens looks for the wanted good starting from the hut's own cell, then points at the item
  // found and selects it.
  popup->LensClick = Bind(this, [this](const Ref<ItemConsumableConfig>& wanted) {
    SelectLocationItemCommand{
        .Consumable = wanted, .AxialPosition = Model()->AxialPosition(), .ShowPointer = true, .Select = true}
        .Execute()
        .Forget();
  });
  _spendItemsPopupPresenter = New<SimpleUiElementPresenter<SpendConsumablePopupModel>>(popup);

  // A hut already in full view gets its bubble here; one that is still hidden or fading in (alpha
  // below 1) waits for OnVisibilityChanged.
  if (VisibleAlpha() >= 1) _bubble->ShowTarget();
  CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(
      this, [this](const Message::LocationItem::UpdateVisibility& update) { OnVisibilityChanged(update.Items); });
  return {};
}

void WigwamState::OnExit() {
  _clicks = {};
  DisposeAll(_bubble, _spendItemsPopupPresenter);
}

// The update lists several items and may hold null entries, so the hut looks itself up by ItemId
// and ignores updates that don't name it. After the delivery the bubble is left alone.
void WigwamState::OnVisibilityChanged(const std::vector<Ref<ILocationItem>>& items) {
  const auto found = std::ranges::find_if(items, [&](const Ref<ILocationItem>& item) {
    return item && item->Model() && item->Model()->ItemId() == Model()->ItemId();
  });
  if (found == items.end() || !_bubble || _isDelivered) return;
  if (IsUsable(**found))
    _bubble->ShowTarget();
  else
    _bubble->HideTarget();
}

void WigwamState::OpenPopup() {
  if (_paying.IsBusy() || _isDelivered || !_spendItemsPopupPresenter) return;
  _spendItemsPopupPresenter->ShowTarget();
}

Task<> WigwamState::TryRepair() {
  if (_isDelivered || !_spendItemsPopupPresenter) co_return;
  // The hold lives until this coroutine returns, so a second press during the spend gets no hold
  // and ends at once.
  const auto paying = _paying.TryHold();
  if (!paying) co_return;
  _spendItemsPopupPresenter->HideTarget();
  co_await SpendConsumablesCommand{.Consumables = {Config().RequiredConsumables()},
                                   .SpendReason = "resources",
                                   .SpendObjectName = Model()->Uid(),
                                   .StillWanted = WhileEntered()}
      .Execute();
  // The spend may outlast the state. Rewards and exit belong to an entered state, so nothing more
  // happens once it has been left.
  if (!IsEntered()) co_return;
  if (const auto& rewards = Config().Rewards()) ProcessAttachments(rewards, Model()->Uid());
  // Without an action behind its exit point the hut stays, and may take another delivery.
  if (HasExitAction(Config().NextState())) _isDelivered = true;
  InvokeExit(Config().NextState());
}

}  // namespace Tidewell
