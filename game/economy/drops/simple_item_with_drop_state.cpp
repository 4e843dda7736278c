/*
 * Waits for a tap on an item or its bubble, gives the drop once and leaves the state. OnEnter
 * builds the optional bubble from the model that CreateCollectBubbleModel returns, so a derived
 * state can change the bubble and still have its clicks wired here. Bubble and item share one
 * handler, OnViewClick, and Drop marks the state as done before it invokes the exit.
 */
#include "game/economy/drops/simple_item_with_drop_state.h"

#include "engine/render/sprite.h"
#include "game/core/collections/lists.h"
#include "game/location_items/attachments/attachment_container.h"
#include "game/location_items/item/location_item.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/location_items/views/item_bubbles.h"
#include "game/ui/bubbles/clickable_bubble.h"
#include "game/ui/framework/presenters/base_ui_element_presenter.h"

namespace Tidewell {

REGISTER_STORED(SimpleItemWithDropStateConfig);

Ref<IState> SimpleItemWithDropStateConfig::CreateState(Ref<ILocationItemModel> model, Ref<ILocationItem> item) {
  return MakeState<SimpleItemWithDropState>(model, item);
}

std::vector<Ref<BaseAttachment>> SimpleItemWithDropState::GetAttachments() {
  const auto& container = Config().GetAttachmentContainer();
  return container ? container->GetAttachments() : std::vector<Ref<BaseAttachment>>();
}

Task<> SimpleItemWithDropState::OnEnter() {
  if (const AssetReference& bubble = Config().CollectBubbleViewReference(); bubble.IsSet()) {
    const auto model = CreateCollectBubbleModel();
    // The method is virtual, so in a derived state this click reaches the override.
    model->OnClick = Bind(this, &SimpleItemWithDropState::OnViewClick);
    _collectBubblePresenter = New<SimpleUiElementPresenter<ClickableBubbleModel>>(model, bubble);
  }
  // Sets the bubble for the visibility at entry; later changes arrive through the message below,
  // which counts only if it names this item.
  UpdateBubble();
  CompositeDisposable += _view->ClickEvent().Subscribe(this, &SimpleItemWithDropState::OnViewClick);
  CompositeDisposable += Message::LocationItem::UpdateVisibility::Subscribe(this, [this](const auto& update) {
    if (Contains(update.Items, Parent())) UpdateBubble();
  });
  co_return;
}

void SimpleItemWithDropState::OnExit() { DisposeAll(_collectBubblePresenter); }

Ref<ClickableBubbleModel> SimpleItemWithDropState::CreateCollectBubbleModel() {
  const auto model = NewBubbleModel<ClickableBubbleModel>(_view, PivotType::Top);
  model->Icon = [icon = Config().OverrideBubbleIcon()] { return icon; };
  return model;
}

void SimpleItemWithDropState::UpdateBubble() {
  // A half-faded item, with an alpha of 0.5, hides its bubble; only full visibility shows it.
  if (_collectBubblePresenter && VisibleAlpha() >= 1)
    _collectBubblePresenter->ShowTarget();
  else
    HideAll(_collectBubblePresenter);
}

void SimpleItemWithDropState::OnViewClick() {
  if (_hasDropped) return;
  PlaySound(Config().ClickClip());
  Drop();
}

void SimpleItemWithDropState::Drop() {
  // Set before the attachments and the exit, so a tap that comes in meanwhile finds the drop done.
  _hasDropped = true;
  if (const auto& container = Config().GetAttachmentContainer()) ProcessAttachments(container, "expedition_chest");
  InvokeExit(SimpleItemWithDropExitPoints::ConsumablesDropped);
}

}  // namespace Tidewell
