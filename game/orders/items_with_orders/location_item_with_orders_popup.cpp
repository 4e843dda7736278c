/*
 * Shows an item's orders in a popup and marks on bubbles whether one can be filled. The popup
 * reads its orders through a callback in its model, rebuilds the cards on each provider event, and
 * hands the picked order's id back through another callback when the trade button is pressed. The
 * picked order is the state that its methods share: selecting sets it, a rebuild with orders
 * clears it, and trading needs it. The bubbles hold no orders themselves; they ask their models
 * for the tick again when a message says that something may have changed.
 */
#include "engine/canvas/controls/button.h"
#include "engine/canvas/controls/scroll_rect.h"
#include "engine/canvas/graphics/image.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene_object.h"
#include "game/core/animation/tween_utility.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/economy/consumables/consumable_utility.h"
#include "game/economy/levels/i_user_level_provider.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/items_with_orders/location_item_with_orders_popup_model.h"
#include "game/orders/model/i_order.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/orders/ui/order_rows.h"
#include "game/profile/service/i_profile_service.h"
#include "game/services/audio/audio_commands.h"
#include "game/ui/framework/element/base_ui_element.h"
#include "game/ui/targets/text_target.h"
#include "game/ui/widgets/lists/list_target.h"

namespace Tidewell {

// One customer's orders as cards; the picked one shows what it needs, with a lens for each good, and what it pays.
class LocationItemWithOrdersPopup final : public BaseUiElement<LocationItemWithOrdersPopupModel> {
  static constexpr size_t ORDERS_LAYOUT_CAPACITY = 9;
  static constexpr size_t REQUIRED_ITEMS_LAYOUT_CAPACITY = 3;

  // The base element is awaited before the template's fields are touched. A missing sprite or an
  // empty hello key leaves what the template already shows.
  Task<> OnCreateElement() override {
    co_await BaseUiElement::OnCreateElement();
    _header->SetLocalizationKey(Model()->HeaderLocalizationKey);
    if (_customerBackground && Model()->CustomerBackground) _customerBackground->SetSprite(Model()->CustomerBackground);
    if (_customerPortrait && Model()->CustomerPortrait) _customerPortrait->SetSprite(Model()->CustomerPortrait);
    if (!Model()->CustomerHelloKey.empty()) _customerHello->SetLocalizationKey(Model()->CustomerHelloKey);
    _ordersManager = Session::Provider::Get<IOrdersProvider>();
    _providerEvents += _ordersManager->OrderExpiredEvent.Subscribe(this, &LocationItemWithOrdersPopup::OnOrderUpdated);
    _providerEvents += _ordersManager->OrderCreatedEvent.Subscribe(this, &LocationItemWithOrdersPopup::OnOrderUpdated);
    _providerEvents +=
        _ordersManager->OrderExchangedEvent.Subscribe(this, &LocationItemWithOrdersPopup::OnOrderUpdated);
    UpdateOrders();
    EngineEvents() += _tradeButton->OnClick.Subscribe(this, &LocationItemWithOrdersPopup::Trade);
    _disposable = Message::Other::LensClickedMessage::Subscribe(this, [this] { Hide(); });
  }

  // Once these subscriptions are dropped, provider events and lens messages no longer reach the
  // popup, so a hidden one is not rebuilt.
  void OnHide() override {
    _providerEvents.Clear();
    _disposable = {};
  }

  // The order in the event is ignored: an event about any order rebuilds the whole list and clears
  // the pick.
  void OnOrderUpdated(Ref<IOrder>) { UpdateOrders(); }

  void UpdateOrders() {
    // Emptied before the orders are read, so that no old cards remain when the list comes back
    // empty and the method returns early.
    _orderSlotItemsTarget->SetData(_orderSlotItemTemplate, std::vector<Ref<ExpeditionOrderSlotItemModel>>{});
    const auto orders = Model()->GetOrders ? Model()->GetOrders() : std::vector<Ref<IOrder>>{};
    if (orders.empty()) return;
    UpdateOrderSlotItems(orders);
    // One open order is enough to show the hint to pick one; only when every order is completed
    // does the completed panel replace it.
    const bool anyOpen =
        std::ranges::any_of(orders, [](const Ref<IOrder>& order) { return order->State() != OrderState::Completed; });
    if (_completedItemsObject) _completedItemsObject->SetActive(!anyOpen);
    // Hidden here because the null selection below returns before it reaches the details panel.
    _activeOrderInfo->SetActive(false);
    if (_noSelectedOrder) _noSelectedOrder->SetActive(anyOpen);
    SelectOrder(nullptr);
  }

  void UpdateOrderSlotItems(const std::vector<Ref<IOrder>>& orders) {
    _orderSlotItemModels.clear();
    for (size_t index = 0; index < orders.size(); ++index) {
      const auto card = _orderSlotItemModels.emplace_back(New<ExpeditionOrderSlotItemModel>());
      card->Order = orders[index];
      card->AnimationPosition = static_cast<int>(index);
      card->Click = Bind(this, [this](Ref<IOrder> order) { SelectOrder(std::move(order)); });
      card->IsSelected = _currentOrder && _currentOrder->Id() == orders[index]->Id();
    }
    _orderSlotItemsTarget->SetData(_orderSlotItemTemplate, _orderSlotItemModels);
    // Nine orders fit without scrolling and a tenth turns it on. The position is reset on each
    // rebuild.
    if (_ordersScroll) {
      _ordersScroll->SetEnabled(orders.size() > ORDERS_LAYOUT_CAPACITY);
      _ordersScroll->SetNormalizedPosition(Axis::Vertical, 0);
    }
  }

  // The click plays on every tap, and on every refresh that clears the pick.
  void SelectOrder(Ref<IOrder> order) {
    PlayEffectCommand{Model()->ClickClip}.Execute().Forget();
    if (order && order->State() == OrderState::Completed) return;
    _currentOrder = order;
    // Orders are compared by id, not by reference, and each card is told to refresh, so the
    // highlight moves without setting the list's data again.
    for (const auto& card : _orderSlotItemModels) {
      card->IsSelected = _currentOrder && card->Order->Id() == _currentOrder->Id();
      card->UpdateModel();
    }
    if (!_currentOrder) return;
    if (_currentOrder->State() == OrderState::Idle) SelectIdle();
    // Three required goods fit without scrolling; a fourth enables it.
    if (_orderRequiredItemsScroll)
      _orderRequiredItemsScroll->SetEnabled(_currentOrder->RequiredItems().size() > REQUIRED_ITEMS_LAYOUT_CAPACITY);
  }

  // Fills the details from _currentOrder, which must be set; SelectOrder calls it only after
  // checking that.
  void SelectIdle() {
    _activeOrderInfo->SetActive(true);
    if (_noSelectedOrder) _noSelectedOrder->SetActive(false);
    std::vector<Ref<ExpeditionOrderRequireItemModel>> needs;
    for (const ConsumableInfo& item : _currentOrder->RequiredItems()) {
      const auto need = needs.emplace_back(New<ExpeditionOrderRequireItemModel>());
      need->ItemConsumableConfig = item.ItemConsumableConfig;
      need->Count = item.Count;
      // Read once, when the order is picked: the popup does not listen for count changes, so a
      // later change shows only after another selection.
      need->CurrentCount = ConsumableUtility::GetConsumableCount(item.ItemConsumableConfig->Uid());
      // The model's callback runs before the popup hides. It may be unset, and then the lens only
      // closes the popup.
      need->LensClicked = Bind(this, [this](Ref<ItemConsumableConfig> config) {
        if (Model()->LensClicked) Model()->LensClicked(std::move(config));
        Hide();
      });
    }
    _orderRequireItemsTarget->SetData(_orderRequireItemTemplate, needs);
    std::vector<Ref<CustomerOderPopupItemModel>> rewards;
    for (const ConsumableInfo& item : _currentOrder->GiveItems())
      if (item.Count > 0 && item.ItemConsumableConfig && RewardWorthShowing(item.ItemConsumableConfig->Uid()))
        rewards.emplace_back(New<CustomerOderPopupItemModel>())->Item = item;  // Nothing is no pay.
    _rewardsListTarget->SetData(_orderRewardItemTemplate, rewards);
  }

  // No check that the goods are there: the spend offers to buy what is missing.
  void Trade() {
    TweenUtility::DoButtonClickPunch(_tradeButton->Owner(), 0.15f, -0.1f);
    if (!Model()->CompleteOrder || !_currentOrder) return;
    // The popup closes and plays the trade sound only on success. No failure callback is given, so
    // after a failed fill it stays open with the same order picked.
    Model()->CompleteOrder(_currentOrder->Id(),
                           Bind(this,
                                [this] {
                                  Hide();
                                  PlayEffectCommand{Model()->TradeClip}.Execute().Forget();
                                }),
                           nullptr);
  }

  // From here to _customerHello are the template's parts. The code tests _noSelectedOrder, the
  // customer images, the scrolls and _completedItemsObject for null, so a template may omit those.
  // The others are used directly; _customerHello is needed only when the model has a hello key.
  Ref<SceneObject> _activeOrderInfo;
  Ref<ListTarget> _orderSlotItemsTarget;
  Ref<UiElementCore> _orderSlotItemTemplate;
  Ref<ListTarget> _orderRequireItemsTarget;
  Ref<UiElementCore> _orderRewardItemTemplate;
  Ref<ListTarget> _rewardsListTarget;
  Ref<UiElementCore> _orderRequireItemTemplate;
  Ref<Button> _tradeButton;
  Ref<TextTarget> _header;
  Ref<SceneObject> _noSelectedOrder;
  Ref<Image> _customerBackground;
  Ref<Image> _customerPortrait;
  Ref<ScrollRect> _ordersScroll;
  Ref<ScrollRect> _orderRequiredItemsScroll;
  Ref<SceneObject> _completedItemsObject;
  Ref<TextTarget> _customerHello;

  // Null while nothing is picked.
  Ref<IOrder> _currentOrder;
  Ref<IOrdersProvider> _ordersManager;
  // The same models that the list was given, kept so that SelectOrder can update them in place.
  std::vector<Ref<ExpeditionOrderSlotItemModel>> _orderSlotItemModels;
  Subscriptions _providerEvents;
  Subscription _disposable;

  STORED(LocationItemWithOrdersPopup, BaseUiElement, _activeOrderInfo, _orderSlotItemsTarget, _orderSlotItemTemplate,
         _orderRequireItemsTarget, _orderRewardItemTemplate, _rewardsListTarget, _orderRequireItemTemplate,
         _tradeButton, _header, _noSelectedOrder, _customerBackground, _customerPortrait, _ordersScroll,
         _orderRequiredItemsScroll, _completedItemsObject, _customerHello);
};

// Over an item with orders: a tap opens its popup, and the tick says whether an order can be filled now.
class OrdersFromLocationItemBubble final : public ClickableBubble<OrdersFromLocationItemBubbleModel> {
  // The tick is set at once and then follows fills and count changes. Both subscriptions end in
  // OnHide, so a hidden bubble may hold an old tick until the next show refreshes it. Without
  // ShowCheckmark nothing is subscribed and the image is left alone.
  void OnShow() override {
    ClickableBubble::OnShow();
    RefreshCheckMark();
    if (!Model()->ShowCheckmark) return;
    _disposable +=
        Message::LocationItem::Order::GiveItems::Subscribe(this, &OrdersFromLocationItemBubble::RefreshCheckMark);
    _disposable += Message::Other::UpdateConsumables::Subscribe(this, &OrdersFromLocationItemBubble::RefreshCheckMark);
  }

  void OnHide() override {
    ClickableBubble::OnHide();
    _disposable.Clear();
  }

  void RefreshCheckMark() {
    if (Model()->ShowCheckmark && Model()->GetCheckmarkState && _checkmarkImage)
      _checkmarkImage->SetEnabled(Model()->GetCheckmarkState());
  }

  Ref<Image> _checkmarkImage;
  Subscriptions _disposable;

  STORED(OrdersFromLocationItemBubble, ClickableBubbleCore, _checkmarkImage);
};

// The same kind of bubble, whose tick follows each change of the counts.
class ItemWithOrdersBubble final : public ClickableBubble<ItemWithOrdersBubbleModel> {
  // Subscribed from creation to destruction, not from show to hide, so the tick is updated while
  // the bubble is hidden too. The image and the callback are tested on each message, since either
  // may be unset.
  Task<> OnCreateElement() override {
    _compositeDisposable = Message::Other::UpdateConsumables::Subscribe(this, [this] {
      if (_checkMarkImage && Model()->CanCompleteAnyOrder) _checkMarkImage->SetEnabled(Model()->CanCompleteAnyOrder());
    });
    return ClickableBubble::OnCreateElement();
  }

  Task<> OnDestroyElement() override {
    _compositeDisposable = {};
    return ClickableBubble::OnDestroyElement();
  }

  Ref<Image> _checkMarkImage;
  Subscription _compositeDisposable;

  STORED(ItemWithOrdersBubble, ClickableBubbleCore, _checkMarkImage);
};

REGISTER_STORED(LocationItemWithOrdersPopup);
REGISTER_STORED(OrdersFromLocationItemBubble);
REGISTER_STORED(ItemWithOrdersBubble);

}  // namespace Tidewell
