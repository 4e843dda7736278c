#pragma once

#include "base/async/task_source.h"
#include "game/network/errors/error_handling_level.h"
#include "game/network/requests/request_interfaces.h"

namespace Tidewell {

// Runs the attempts of one request, and takes their final failure to the global error handler. It ends with the
// session that it was made in.
class RequestHandler final : public IRequestHandler {
public:
  RequestHandler(Ref<IRequestBuilder> requestBuilder, ErrorHandlingLevel errorHandlingLevel);

  Task<std::string> Result() const override { return _source.GetTask(); }
  Task<> SendRequest() override;

private:
  Task<std::string> SendSeries();

  TaskSource<std::string> _source;
  Ref<IRequestBuilder> _requestBuilder;
  ErrorHandlingLevel _errorHandlingLevel;
  CancellationToken _sessionToken;
};

}  // namespace Tidewell
