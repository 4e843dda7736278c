#pragma once

#include <cstdint>
#include <string>

#include "base/time/date_time.h"
#include "server/http/http_message.h"

namespace Tidewell {

class LocalServer;

// The word of a refusal, {"error": word}, or nothing for any other reply.
std::string RefusalWord(const ServerReply& reply);

// Founds an open clan as `player` through the clan server; its id, or 0 when the server refused.
int64_t FoundClan(LocalServer& server, DateTime now, const std::string& player, const std::string& name);

// A boat's list of `count` easy wheat tasks, as a race's "get" brings it from the game.
std::string RegattaTasks(int count);

}  // namespace Tidewell
