/*
 * Remembers when each order was last paid and reports a second payment that follows too soon. Paid
 * compares and then updates the record, and Describe words the complaint.
 */
#include "tools/journey/order_payments.h"

#include <algorithm>

#include "base/text/format.h"
#include "game/economy/consumables/configs/item_consumable_config.h"

namespace Tidewell {
namespace {

// The order by its customer, its place, if the giver numbers them, and its pay, which tells it from its neighbours.
std::string Describe(const CompleteOrderContainer& order) {
  std::string text = "the order of " + order.Customer;
  if (order.OrderIndex) text += Format(" at place {}", *order.OrderIndex);
  std::string pay;
  for (const ConsumableInfo& goods : order.ConsumableInfos)
    pay += Format("{}{} {}", pay.empty() ? "" : ", ", goods.Count,
                  goods.ItemConsumableConfig ? goods.ItemConsumableConfig->Uid() : std::string("?"));
  return pay.empty() ? text : text + " paying " + pay;
}

}  // namespace

std::optional<std::string> OrderPayments::Paid(const CompleteOrderContainer& order, TimeSpan now) {
  // Payments of released givers go first, so the list does not grow with them.
  std::erase_if(_last, [](const Payment& payment) { return !payment.Giver; });
  const auto last = std::ranges::find_if(_last, [&](const Payment& payment) {
    return payment.Giver.Lock() == order.ControllerData && payment.Place == order.OrderIndex &&
           payment.Customer == order.Customer;
  });
  std::optional<std::string> fault;
  if (last == _last.end()) {
    _last.push_back({order.ControllerData, order.OrderIndex, order.Customer, now});
    return fault;
  }
  // Payments at 4200 and 4650 ms are a fault, 450 ms apart; a full second is not. A negative gap,
  // as when the clock has started over, is no fault either.
  if (const TimeSpan apart = now - last->At; apart >= TimeSpan::zero() && apart < 1s)
    fault = Format("{} was paid twice, {} ms apart", Describe(order), apart / 1ms);
  // Updated after a fault as well, so a third payment is measured from the second.
  last->At = now;
  return fault;
}

void OrderPayments::Forget() { _last.clear(); }

}  // namespace Tidewell
