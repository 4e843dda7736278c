#pragma once

#include <string>

#include "base/async/task.h"
#include "game/network/requests/request_parameters.h"

// The parameters that describe the player to the offer and A/B servers. The caller's map must outlive the command.
namespace Tidewell {

struct InputOfferParameters {
  bool IgnoreLastPurchase = false;
  std::string TargetOfferId;
};

// Where the player has been.
class WriteLocationOfferParametersCommand {
public:
  explicit WriteLocationOfferParametersCommand(RequestParameters& parameters) : _parameters(parameters) {}

  Task<> Execute(this WriteLocationOfferParametersCommand self);

private:
  RequestParameters& _parameters;
};

// What the player has, has spent and is tested for.
class WriteProfileOfferParametersCommand {
public:
  explicit WriteProfileOfferParametersCommand(RequestParameters& parameters, InputOfferParameters inputParameters = {})
      : _parameters(parameters), _inputParameters(std::move(inputParameters)) {}

  Task<> Execute(this WriteProfileOfferParametersCommand self);

private:
  RequestParameters& _parameters;
  InputOfferParameters _inputParameters;
};

}  // namespace Tidewell
