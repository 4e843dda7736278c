/*
 * Builds one parameter set through three writers, awaited in turn, posts it to the endpoint chosen
 * by environment and returns the reply text unparsed.
 */
#include "game/commerce/offers/get_offers_command.h"

#include "game/network/commands/write_common_parameters_command.h"
#include "game/network/environment/environment_utility.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"

namespace Tidewell {

Task<std::string> GetOffersCommand::Execute(this GetOffersCommand self) {
  RequestParameters parameters;
  co_await WriteCommonParametersCommand(parameters).Execute();
  co_await WriteLocationOfferParametersCommand(parameters).Execute();
  // Without input parameters a default-constructed set is passed, so this writer runs for every
  // request.
  co_await WriteProfileOfferParametersCommand(parameters, self._inputParameters.value_or(InputOfferParameters{}))
      .Execute();
  const char* endpoint = EnvironmentUtility::InternalDebugEnvironment() == "prod" ? "tessivo_url" : "new_tessivo_url";
  co_return co_await RequestBuilder::BuildPost(Uri::Create(endpoint), parameters, Channel::DirectLowErrors)
      ->SendRequest();
}

}  // namespace Tidewell
