#pragma once

#include "base/async/task.h"
#include "game/network/requests/request_parameters.h"

namespace Tidewell {

// Writes who is asking into the parameters of a feed's request. It is done when Execute returns.
class WriteCommonParametersCommand {
public:
  explicit WriteCommonParametersCommand(RequestParameters& parameters) : _parameters(parameters) {}

  Task<> Execute(this WriteCommonParametersCommand self);

private:
  RequestParameters& _parameters;
};

}  // namespace Tidewell
