#pragma once

#include <deque>

#include "base/async/task_source.h"
#include "engine/web/web.h"

namespace Tidewell {

// Limits how many requests are in flight; the others wait in the order of their arrival.
class WebRequestQueue final : public virtual Object {
public:
  static constexpr int MaxRequests = 500;

  Task<WebResponse> QueueRequest(WebRequest request, CancellationToken token);

private:
  void PassPlaceOn();

  std::deque<TaskSource<>> _queuedOperations;
  int _activeRequests = 0;
};

}  // namespace Tidewell
