#pragma once

#include "base/async/task.h"
#include "game/network/requests/request_parameters.h"

namespace Tidewell {

// A JSON document for any address. It is sent once, outside the channels; a failure is logged and gives the empty text.
struct JsonPost {
  std::string Url;
  RequestParameters Parameters;  // Of the query.
  std::string JsonData;
  bool Logging = false;
};

// Posts in the background.
struct PostJsonRequestCommand : JsonPost {
  Task<std::string> Execute(this PostJsonRequestCommand self);
};

// Holds up the game until the reply is there.
struct PostJsonRequestByBlockingClientCommand : JsonPost {
  Task<std::string> Execute(this PostJsonRequestByBlockingClientCommand self);
};

}  // namespace Tidewell
