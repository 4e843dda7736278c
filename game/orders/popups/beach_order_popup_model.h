#pragma once

#include <functional>

#include "base/time/date_time.h"
#include "game/ui/framework/element/base_ui_element_model.h"

namespace Tidewell {

class IOrder;

// All the orders of a beach customer at once, with the time until the customer leaves and its gift progress.
struct BeachOrderPopupModel final : BaseUiElementModel {
  std::string CustomerId;  // Picks the customer's picture.
  std::function<std::vector<Ref<IOrder>>()> GetOrders;
  std::function<void(std::string orderId, Action onComplete, Action onFailure)> CompleteOrder;
  std::function<std::pair<int, int>()> GetCustomerGiftProgress;  // Needed, then counted.
  std::function<DateTime()> GetExpireTime;
  std::function<std::string()> GetSpeechKey;
  Action Closed;
  Action TakeRewardClicked;
};

struct BeachOrderPopupItemModel final : BaseUiElementModel {
  Ref<IOrder> Order;
};

}  // namespace Tidewell
