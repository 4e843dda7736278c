#include "server/services/locations_server.h"

#include "base/diagnostics/errors.h"
#include "base/xml/xml.h"

namespace Tidewell {

ServerReply LocationsServer::Feed(const ServerCall& call) const {
  call.Required("id");
  return {.Body = _list, .ContentType = "text/xml"};
}

void LocationsServer::SetList(std::string list) {
  const auto root = XmlElement::TryParse(list);
  if (!root || root->LocalName() != "data") throw FormatError("a locations list is a \"data\" element of \"item\"s");
  _list = std::move(list);
}

}  // namespace Tidewell
