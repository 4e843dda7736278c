#pragma once

#include <optional>
#include <string>

#include "game/core/bus/base_message.h"
#include "game/orders/model/complete_order_container.h"
#include "game/orders/model/order_category_id.h"
#include "game/orders/model/order_type.h"

namespace Tidewell {
enum class BeachEventType;
class ILocationItemModel;
class IOrder;
}  // namespace Tidewell

// Orders and their rewards.
namespace Tidewell::Message::Orders {

struct RewardReceived : BaseMessage<RewardReceived> {
  CompleteOrderContainer CompletionData;
};

namespace Boat {
struct ScreenButtonClicked : BaseMessage<ScreenButtonClicked> {};
}  // namespace Boat

}  // namespace Tidewell::Message::Orders

// An order delivered, its pay collected or its chain's gift, from whichever giver: what quests and season tasks count.
namespace Tidewell::Message::LocationItem::Order {

struct CollectReward : BaseMessage<CollectReward> {
  bool Gift = false;
};
struct CollectGift : BaseMessage<CollectGift> {
  OrderCategoryId CategoryId;
  std::string Customer;
  Tidewell::OrderType OrderType{};
};
struct GiveItems : BaseMessage<GiveItems> {
  OrderCategoryId CategoryId;
  Ref<IOrder> Order;
};

}  // namespace Tidewell::Message::LocationItem::Order

namespace Tidewell::Message::Other {
struct BeachEvent : BaseMessage<BeachEvent> {
  BeachEventType Type{};
  std::string CustomerId;
  std::optional<bool> Finished;
};
struct PaddlerArrive : BaseMessage<PaddlerArrive> {
  Ref<ILocationItemModel> LocationItemModel;
};
}  // namespace Tidewell::Message::Other
