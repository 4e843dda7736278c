#pragma once

#include "base/object/object.h"

namespace Tidewell {

class IOrder;

// An item state that gives orders.
class IOrderState : public virtual Object {
public:
  // Null when it has none.
  virtual Ref<IOrder> CurrentOrder() const = 0;
};

}  // namespace Tidewell
