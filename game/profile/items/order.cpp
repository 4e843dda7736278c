/*
 * Converts orders between memory and JSON for both layouts. The legacy order reuses the reading
 * and writing of the plain one and adds its single extra member.
 */
#include "game/profile/items/order.h"

#include "game/profile/items/record_json.h"

namespace Tidewell {

Ref<Order> Order::FromJson(const Json& json) {
  auto order = New<Order>();
  order->Customer = json.Get<std::string>("customer");
  order->UserLevel = json.Get<int>("userLevel");
  order->EndTime = json.Get<int64_t>("endTime");
  order->Complete = json.Get<bool>("complete");
  order->Skipped = json.Get<bool>("skipped");
  order->Req = json.Get<Counts>("req");
  order->Gives = json.Get<Counts>("gives");
  // A record without this key counts as skippable, so the default has to be given here.
  order->CanSkip = json.Get<bool>("CanSkip", true);
  order->Gift = json.Get<bool>("gift");
  return order;
}

Json Order::ToJson() const {
  return RecordJson({{"customer", UnlessEmpty(Customer)},
                     {"userLevel", UserLevel},
                     {"endTime", EndTime},
                     {"complete", Complete},
                     {"skipped", Skipped},
                     {"req", UnlessEmpty(Req)},
                     {"gives", UnlessEmpty(Gives)},
                     {"CanSkip", CanSkip},
                     {"gift", Gift}});
}

// Lists the fields by hand, and OldOrders::FromJson relies on it: a field left out here would be
// lost from legacy orders.
void Order::CopyFrom(const Order& other) {
  Customer = other.Customer;
  UserLevel = other.UserLevel;
  EndTime = other.EndTime;
  Complete = other.Complete;
  Skipped = other.Skipped;
  Req = other.Req;
  Gives = other.Gives;
  CanSkip = other.CanSkip;
  Gift = other.Gift;
}

Ref<OldOrders> OldOrders::FromJson(const Json& json) {
  auto order = New<OldOrders>();
  order->CopyFrom(*Order::FromJson(json));
  order->GivesVector = json.Get<Counts>("givesVector");
  return order;
}

Json OldOrders::ToJson() const {
  // The qualified call runs the base version; an unqualified one would dispatch back to this
  // method without end.
  Json json = Order::ToJson();
  if (!GivesVector.empty()) json.Set("givesVector", Json::From(GivesVector));
  return json;
}

}  // namespace Tidewell
