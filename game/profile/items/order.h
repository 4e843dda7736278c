#pragma once

#include "base/containers/ordered_map.h"
#include "base/json/json.h"
#include "base/object/object.h"

namespace Tidewell {

// An order as it is kept in its giver's record.
class Order : public virtual Object {
public:
  using Counts = OrderedMap<std::string, int>;

  static Ref<Order> FromJson(const Json& json);
  virtual Json ToJson() const;

  void CopyFrom(const Order& other);

  std::string Customer;
  int UserLevel = 0;
  int64_t EndTime = 0;  // Server seconds; 0 for no deadline.
  bool Complete = false;
  bool Skipped = false;
  Counts Req;
  Counts Gives;
  bool CanSkip = true;
  bool Gift = false;
};

// An order in the legacy layout, which keeps goods apart from currencies and experience.
class OldOrders final : public Order {
public:
  static Ref<OldOrders> FromJson(const Json& json);
  Json ToJson() const override;

  Counts GivesVector;
};

}  // namespace Tidewell
