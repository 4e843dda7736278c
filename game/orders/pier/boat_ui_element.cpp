/*
 * Keeps the boat button in step with the boat's orders. Order events, changes in the stock and a
 * switch of the pier's state all end in Refresh, which reads the orders anew and keeps nothing
 * from the time before, so events may come in any order or more than once. The subscriptions made
 * on creation last until OnHide. A tap only publishes a message.
 */
#include "engine/canvas/controls/button.h"
#include "engine/canvas/graphics/image.h"
#include "engine/scene/scene_object.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/economy/consumables/consumable_messages.h"
#include "game/location_items/configs/base_location_item_config.h"
#include "game/location_items/item/location_item_messages.h"
#include "game/orders/commands/order_extensions.h"
#include "game/orders/orders_messages.h"
#include "game/orders/provider/i_orders_provider.h"
#include "game/profile/items/i_location_item_model.h"
#include "game/ui/framework/element/base_ui_element.h"

namespace Tidewell {

// The town screen's boat button, while the boat has orders: marked when the goods of one of them are in store, and
// opening the pier popup.
class BoatUiElement final : public SimpleUiElement {
  Task<> OnCreateElement() override {
    co_await SimpleUiElement::OnCreateElement();
    _ordersManager = Session::Provider::TryGet<IOrdersProvider>();
    // Refresh uses _ordersManager without a check, so without a provider the button is hidden and
    // nothing that could call Refresh is subscribed.
    if (!_ordersManager) {
      Log::Warning("BoatUiElement: no provider IOrdersProvider ");
      _button->Owner()->SetActive(false);
      co_return;
    }
    for (auto* const event : {&_ordersManager->OrderCreatedEvent, &_ordersManager->OrderCompletedEvent,
                              &_ordersManager->SkippedOrderCompletedEvent, &_ordersManager->OrderSkippedEvent,
                              &_ordersManager->OrderExpiredEvent, &_ordersManager->SkippedOrderExpiredEvent,
                              &_ordersManager->OrderExchangedEvent})
      _disposable += event->Subscribe(this, &BoatUiElement::RefreshIfBoat);
    _disposable += Message::Other::UpdateConsumables::Subscribe(this, &BoatUiElement::Refresh);
    _disposable += Message::LocationItem::State::Switched::Subscribe(this, &BoatUiElement::OnItemSwitched);
    EngineEvents() += _button->OnClick.Subscribe(this, [] { Message::Orders::Boat::ScreenButtonClicked::Publish(); });
    // The events tell only of changes, so the state at the start is read here.
    Refresh();
  }

  void OnHide() override { _disposable.Clear(); }

  void RefreshIfBoat(Ref<IOrder> order) const {
    if (order && order->GetOrderType() == OrderType::Boat) Refresh();
  }

  void OnItemSwitched(const Message::LocationItem::State::Switched& switched) const {
    if (_pierItemConfig && switched.LocationItemModel && switched.LocationItemModel->Uid() == _pierItemConfig->Uid())
      Refresh();
  }

  void Refresh() const {
    const auto orders = _ordersManager->GetOrders(OrderType::Boat);
    _button->Owner()->SetActive(!orders.empty());
    // The mark keeps its last value while the button is hidden; the next Refresh that finds orders
    // sets it again.
    if (orders.empty()) return;
    // Skipped orders keep the button on screen but never light the mark. With one skipped order
    // and one that lacks goods the button shows unmarked; once the goods are in store, the mark
    // comes on.
    _completedOrders->SetEnabled(std::ranges::any_of(orders, [](const Ref<IOrder>& order) {
      return order->State() != OrderState::Skipped && OrderExtensions::CanComplete(order);
    }));
  }

  Ref<Image> _completedOrders;
  Ref<Button> _button;
  Ref<BaseLocationItemConfig> _pierItemConfig;

  Ref<IOrdersProvider> _ordersManager;
  Subscriptions _disposable;

  STORED(BoatUiElement, SimpleUiElement, _completedOrders, _button, _pierItemConfig);
};

REGISTER_STORED(BoatUiElement);

}  // namespace Tidewell
