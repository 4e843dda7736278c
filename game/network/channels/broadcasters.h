#pragma once

#include <deque>

#include "game/network/errors/error_handling_level.h"
#include "game/network/requests/request_interfaces.h"

namespace Tidewell {

// Starts every request at once, alongside any others.
class DirectBroadcaster final : public IRequestBroadcaster {
public:
  explicit DirectBroadcaster(ErrorHandlingLevel level) : _errorHandlingLevel(level) {}

  Ref<IRequestHandler> AddBuilder(Ref<IRequestBuilder> builder) override;

private:
  ErrorHandlingLevel _errorHandlingLevel;
};

// Starts a request only when the one before it is over, with all its attempts and alerts.
class QueueBroadcaster final : public IRequestBroadcaster {
public:
  explicit QueueBroadcaster(ErrorHandlingLevel level) : _errorHandlingLevel(level) {}

  Ref<IRequestHandler> AddBuilder(Ref<IRequestBuilder> builder) override;

private:
  Task<> SendRequestsAsync();

  std::deque<Ref<IRequestHandler>> _requests;  // The first is the one that runs.
  bool _isSending = false;
  ErrorHandlingLevel _errorHandlingLevel;
};

}  // namespace Tidewell
