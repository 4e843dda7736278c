/*
 * Answers with the configured cohorts as an XML list, the same for each id.
 */
#include "server/services/ab_test_server.h"

#include "base/text/format.h"
#include "base/xml/xml.h"

namespace Tidewell {

ServerReply AbTestServer::Feed(const ServerCall& call) const {
  call.Required("id");
  std::string list;
  // Escaped, since a quote in a cohort would end the attribute.
  for (const std::string& cohort : Cohorts) list += Format(R"(<abtest value="{}"/>)", EscapeXml(cohort));
  return {.Body = Format("<ABTestValues><list>{}</list></ABTestValues>", list), .ContentType = "text/xml"};
}

}  // namespace Tidewell
