/*
 * Posts the player's common, location and profile parameters to the A/B address and turns the XML
 * reply into pairs of uid and cohort. The request and the parsing are separate, so the caller can
 * time and report each.
 */
#include "game/services/ab_tests/ab_test_feed.h"

#include "base/text/text.h"
#include "base/xml/xml.h"
#include "game/commerce/offers/offer_parameters.h"
#include "game/core/text/strings.h"
#include "game/network/commands/write_common_parameters_command.h"
#include "game/network/requests/request_builder.h"
#include "game/network/requests/uri.h"

namespace Tidewell {

// Takes itself by value, so the coroutine owns its copy and may be started on a temporary.
Task<std::string> GetAbTestsCommand::Execute(this GetAbTestsCommand) {
  RequestParameters parameters;
  co_await WriteCommonParametersCommand(parameters).Execute();
  co_await WriteLocationOfferParametersCommand(parameters).Execute();
  co_await WriteProfileOfferParametersCommand(parameters).Execute();
  co_return co_await RequestBuilder::BuildPost(Uri::Create("abtest_url"), parameters, Channel::DirectLowErrors)
      ->SendRequest();
}

AbTestFeed ParseXmlResponse(std::string_view reply) {
  const XmlElement root = XmlElement::Parse(reply);
  const auto list = root.LocalName() == "ABTestValues" ? root.Child("list") : std::nullopt;
  // Another root element or a missing list counts as no tests, not as an error.
  if (!list) return {};

  AbTestFeed feed;
  for (const XmlElement& test : list->Children("abtest")) {
    // " intro : 2 " becomes the pieces intro and 2. A missing attribute leaves no pieces, and
    // "a:b:2" leaves three, so both are skipped.
    auto pieces = Split(ReplaceAll(test.Attribute("value").value_or(""), " ", ""), ":");
    std::erase(pieces, "");
    if (const auto cohort = pieces.size() == 2 ? ParseInt32(pieces[1]) : std::nullopt)
      feed.emplace_back(pieces[0], *cohort);
  }
  return feed;
}

}  // namespace Tidewell
