#pragma once

#include <string>
#include <vector>

#include "base/time/date_time.h"
#include "server/http/http_message.h"

namespace Tidewell {

class Database;

// The battle pass feed. Its schedule lists the seasons in order, each from a day and for some days, counted from
// the player's first day: the UTC day of that player's first request, which it keeps. It answers the seasons whose
// window holds the clock, less those the request says are completed.
class BattlePassServer {
public:
  struct Season {
    std::string Uid;
    int FirstDay = 0;
    int Days = 0;
  };

  static constexpr size_t MaxTextLength = 64;

  explicit BattlePassServer(Database& database);

  ServerReply Feed(const ServerCall& call, DateTime now);

  // Replaces the schedule: a JSON array of {"uid", "firstDay", "days"}; anything else is a FormatError and changes
  // nothing.
  void SetSchedule(const std::string& schedule);
  static std::string BuiltInSchedule();
  static std::string NoSchedule() { return "[]"; }

private:
  int64_t FirstDayOf(const std::string& player, DateTime now);

  Database& _database;
  std::vector<Season> _seasons;
};

}  // namespace Tidewell
