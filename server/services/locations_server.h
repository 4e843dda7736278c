#pragma once

#include <optional>
#include <string>

#include "base/time/date_time.h"
#include "server/http/http_message.h"

namespace Tidewell {

// Lists the event locations that can be downloaded: a "data" element of "item"s. By default it lists the dive of the
// week to everybody, and the beach bar of the week to players from its level on; told a list, it answers that to
// everybody.
class LocationsServer {
public:
  static constexpr int DecorationMinLevel = 7;
  static constexpr int64_t DecorationWindowSeconds = 7 * 24 * 3600;
  static constexpr uint32_t DecorationScheduleStart = 1'577'836'800;  // 2020-01-01, before any player of this game.
  static constexpr int64_t UnderwaterWindowSeconds = 7 * 24 * 3600;
  static constexpr uint32_t UnderwaterScheduleStart = 1'577'836'800;

  ServerReply Feed(const ServerCall& call, DateTime now) const;

  // Replaces the list; text that is no "data" document is a FormatError and changes nothing.
  void SetList(std::string list);
  // Back to the built-in list of the week's bar.
  void UseBuiltInList() { _list.reset(); }

  // The week's dive, and the week's bar for a player of that level: no bar below its level.
  static std::string BuiltInList(DateTime now, int level);

private:
  std::optional<std::string> _list;
};

}  // namespace Tidewell
