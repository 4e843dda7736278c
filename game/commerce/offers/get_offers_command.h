#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"
#include "game/commerce/offers/offer_parameters.h"

namespace Tidewell {

// Asks the offers server which offers to run, describing the player; answers the server's XML.
class GetOffersCommand {
public:
  explicit GetOffersCommand(std::optional<InputOfferParameters> inputParameters = std::nullopt)
      : _inputParameters(std::move(inputParameters)) {}

  Task<std::string> Execute(this GetOffersCommand self);

private:
  std::optional<InputOfferParameters> _inputParameters;
};

}  // namespace Tidewell
