#pragma once

#include <string>

#include "server/http/http_message.h"

namespace Tidewell {

// Lists the event locations that can be downloaded: a "data" element of "item"s, the same for every player. It
// lists none unless it is told otherwise.
class LocationsServer {
public:
  ServerReply Feed(const ServerCall& call) const;

  // Replaces the list; text that is no "data" document is a FormatError and changes nothing.
  void SetList(std::string list);

private:
  std::string _list = "<data/>";
};

}  // namespace Tidewell
