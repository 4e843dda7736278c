#pragma once

#include <string>
#include <vector>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "server/http/http_message.h"

namespace Tidewell {

class Database;

// One event as it arrived, with the batch that brought it.
struct AnalyticsRecord {
  std::string Source;  // "intake", or the SDK that reported it.
  std::string BatchId;
  std::string Env;
  std::string Game;
  std::string Sn;
  int64_t Arrived = 0;  // Unix seconds.
  Json Event;
};

// Keeps the events of the game's own analytics, and what the analytics SDKs report. A batch is kept whole or not at
// all, and a batch that is not what a client sends is refused with nothing kept. Only the newest events are kept: the
// game reports a few thousand an hour for as long as it runs, and the farm's folder would otherwise grow with them.
class AnalyticsServer {
public:
  static constexpr int KeptEvents = 20'000;

  static constexpr char Intake[] = "intake";
  static constexpr char Attribution[] = "attribution";
  static constexpr char MobileAnalytics[] = "mobile-analytics";
  static constexpr char AppEvents[] = "app-events";

  explicit AnalyticsServer(Database& database);

  static bool Serves(std::string_view path);
  ServerReply Handle(std::string_view path, const ServerRequest& request, DateTime now);

  std::vector<AnalyticsRecord> Records(const std::string& source) const;  // In order of arrival.

  // What the attribution service answers about every device.
  Json AttributionAnswer =
      Json::Object({{"network", "Organic"}, {"trackerName", "Organic"}, {"trackerToken", "organic"}});

private:
  ServerReply AddEvents(const std::string& source, const ServerRequest& request, DateTime now);
  ServerReply Session(const ServerRequest& request, DateTime now);
  void ForgetOldEvents();

  Database& _database;
};

}  // namespace Tidewell
