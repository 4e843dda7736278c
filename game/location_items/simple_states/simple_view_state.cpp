/*
 * Waits for a tap on the item's view or on an optional bubble over it, both of which lead to
 * OnViewClick, and then runs the exit actions. The bubble follows the item's fade: it is shown at
 * full visibility and hidden below that, first on entering and later on UpdateVisibility messages.
 * Leaving ends the subscriptions and then disposes the bubble.
 */
#include "game/location_items/simple_states/simple_view_state.h"

#include "game/economy/consumables/attachments/consumable_attachment.h"
#include "game/economy/consumables/configs/item_consumable_config.h"
#include "game/location/lifecycle/location_logic_provider.h"
#include "game/location/lifecycle/location_utility.h"
#include "game/location/tiles/tiled_location_logic.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

REGISTER_STORED(SimpleViewStateConfig);

Ref<IState> SimpleViewStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<SimpleViewState>(model, item);
}

Task<> SimpleViewState::OnEnter() {
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &SimpleViewState::OnViewClick);
  // On a map under fog the item shows as much as the fog lets it.
  if (const auto logic = As<ITiledLocationLogic>(LocationUtility::GetCurrentLocationLogic()); logic && Parent())
    SetVisibleAlpha(logic->GetLocationItemVisibility(Parent()));
  // Comes after the alpha is set, because VisibleAlpha() decides whether the new bubble is shown
  // at first.
  TryCreateBubblePresenter();
  Model()->SetFlashState(Config().FlashStates().Idle);
  return {};
}

void SimpleViewState::OnExit() {
  if (const auto bubble = std::exchange(_bubblePresenter, nullptr)) bubble->Dispose();
}

bool SimpleViewState::TryCreateBubblePresenter() {
  if (!Config().BubbleViewReference().IsSet()) return false;
  const auto attachment = Config().GetConsumableAttachment();
  const auto consumable = attachment ? attachment->GetItemConsumableConfig() : nullptr;
  const auto bubble = New<ClickableBubbleModel>();
  bubble->GetPivot = [top = _view->GetPivot(PivotType::Top)] { return top; };
  bubble->OnClick = Bind(this, &SimpleViewState::OnViewClick);
  // Captured by value, so the icon can be asked for later without going through the state or its
  // attachment.
  if (consumable) bubble->Icon = [consumable] { return consumable->Icon(); };
  _bubblePresenter = New<SimpleUiElementPresenter<ClickableBubbleModel>>(bubble, Config().BubbleViewReference());

  CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(this, [this](const auto& update) {
    // One message can carry several items; the first with this id decides, and a message without
    // it leaves the bubble as it was.
    for (const auto& item : update.Items)
      if (item->ItemId() == Model()->ItemId()) return ShowBubbleUnlessFaded(item->VisibleAlpha());
  });
  ShowBubbleUnlessFaded(VisibleAlpha());
  return true;
}

void SimpleViewState::ShowBubbleUnlessFaded(float visibleAlpha) const {
  if (!_bubblePresenter) return;
  // Partly visible counts as faded: 0.5 hides the bubble and 1 shows it.
  if (visibleAlpha >= 1)
    _bubblePresenter->ShowTarget();
  else
    _bubblePresenter->HideTarget();
}

void SimpleViewState::OnViewClick() {
  PlaySound(Config().ClickClip());
  // The sound goes first, as these actions may dispose the state.
  InvokeExit(SimpleViewExitPoints::ViewClick);
}

}  // namespace Tidewell
