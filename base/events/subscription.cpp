#include "base/events/subscription.h"

namespace Tidewell {

void Subscriptions::Clear() {
  // Ending one may add or clear others: the group is taken apart first.
  Subscription::Link* link = std::exchange(_first, nullptr);
  _last = nullptr;
  _added = false;
  while (link) {
    Subscription::Link* next = std::exchange(link->_nextInGroup, nullptr);
    link->Release();
    link = next;
  }
}

}  // namespace Tidewell
