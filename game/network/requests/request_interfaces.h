#pragma once

#include <string>

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "game/network/channels/channel.h"

namespace Tidewell {

class IUriDescriptor;

// A built request, as its caller sees it.
class IRequestSender : public virtual Object {
public:
  // The reply's text. It fails when all attempts have, and is cancelled with the session.
  virtual Task<std::string> SendRequest() = 0;
};

// One attempt: a single exchange with a server.
class IRequest : public virtual Object {
public:
  virtual std::string GetUri() const = 0;
  virtual Task<std::string> Send() = 0;
};

// A built request, as its channel sees it.
class IRequestBuilder : public virtual Object {
public:
  virtual Ref<IUriDescriptor> GetUriDescriptor() const = 0;
  virtual Channel GetChannel() const = 0;
  virtual Ref<IRequest> GetRequest() const = 0;
  virtual void LogRequestData() const = 0;
  virtual int RepeatsCount() const = 0;
  virtual Milliseconds RepeatTimeout() const = 0;
};

// The attempts of one request.
class IRequestHandler : public virtual Object {
public:
  virtual Task<std::string> Result() const = 0;

  // Ends when the last attempt has, and its alert has been answered.
  virtual Task<> SendRequest() = 0;
};

// Starts the requests of one channel.
class IRequestBroadcaster : public virtual Object {
public:
  virtual Ref<IRequestHandler> AddBuilder(Ref<IRequestBuilder> builder) = 0;
};

}  // namespace Tidewell
