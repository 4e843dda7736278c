#pragma once

#include <functional>

#include "base/math/vector.h"
#include "base/stored/asset_reference.h"
#include "game/economy/consumables/consumable_change_reason.h"
#include "game/profile/items/order.h"

namespace Tidewell {

class CustomerConfig;
class IItemConsumableAttachment;
class ILevelProvider;
class IOrdersProvider;
class IProfileService;
class ITimeService;
class IUsedPredefinedOrdersModel;
class OrdersGiftConfig;
class OrdersLevelConfig;
class TimeCostsConfig;

// What an order controller works with, filled in by its giver's state before the controller is made. The controller
// never changes it.
class BaseOrderControllerData : public virtual Object {
public:
  using ProcessAttachmentsAction = std::function<void(std::vector<Ref<IItemConsumableAttachment>> attachments,
                                                      const std::string& reason, ConsumableChangeReason changeReason)>;

  // What every giver hands over alike: the session's services, the orders provider and the giver's stored records.
  void ConnectServices(Ref<IOrdersProvider> orders, std::vector<Ref<Order>> activeOrders);

  Ref<IOrdersProvider> OrdersService;
  Ref<IProfileService> ProfileService;
  Ref<ITimeService> TimeService;
  Ref<ILevelProvider> LevelProvider;
  std::vector<Ref<Order>> ActiveOrders;  // The giver's stored records.
  std::function<Ref<IUsedPredefinedOrdersModel>()> GetUsedPredefinedOrders;
  // How many orders of a customer type count towards the next chain gift.
  std::function<int(const std::string& customer)> GetGiftCounter;
  std::function<void(const std::string& customer, int count)> SetGiftCounter;
  Ref<Tidewell::TimeCostsConfig> TimeCostsConfig;
  std::vector<Ref<CustomerConfig>> CustomerConfigs;  // In the order that lookups prefer.
  Ref<Tidewell::OrdersLevelConfig> OrdersLevelConfig;
  Ref<Tidewell::OrdersGiftConfig> OrdersGiftConfig;
  // Grants rewards through the giver's state: flying to the counters, and adding to the counts.
  ProcessAttachmentsAction ProcessAttachments;
  std::function<Vector3()> GetCustomerPosition;  // Where the rewards fly from.
};

}  // namespace Tidewell
