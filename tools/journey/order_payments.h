#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/object/ref.h"
#include "base/time/time_span.h"
#include "game/orders/model/complete_order_container.h"

namespace Tidewell {

// The random play's check that no order is paid twice. A giver pays the place of an order again only once a new order
// has come, which takes longer than a second: two payments of one place within a second of the engine's real time are
// one order paid twice.
class OrderPayments {
public:
  // What was wrong with this payment, made at the engine's real time `now`; nothing when it is sound.
  std::optional<std::string> Paid(const CompleteOrderContainer& order, TimeSpan now);
  // The engine has quit: the next one counts its real time from zero again, and makes its givers anew.
  void Forget();

private:
  // A giver is held weakly: one made anew where a released one stood in memory, as after a trip home or a restart, is
  // another giver.
  struct Payment {
    Weak<BaseOrderControllerData> Giver;
    std::optional<int> Place;
    std::string Customer;
    TimeSpan At;
  };
  std::vector<Payment> _last;  // The last payment of each place.
};

}  // namespace Tidewell
