#pragma once

#include <string>

#include "server/http/http_message.h"

namespace Tidewell {

// Hands every player the same automatic events schedule: the first island, the second, then the first again under a
// new id, three days each, from a moment before anyone's first start.
struct ScheduleServer {
  static constexpr char AutoScheduleId[] = "individual_schedule_auto";

  ServerReply Feed(const ServerCall& call) const;

  static std::string BuiltInSchedule();

  // What the feed answers, as it stands.
  std::string Reply = BuiltInSchedule();
};

}  // namespace Tidewell
