/*
 * Takes in batches of client events as compressed forms and keeps the newest of them in one
 * database table, from which they can be read back by source. Handle picks the source by the path,
 * and ReadBatch checks and unpacks the body before anything is stored. A session call leaves a row
 * in the same table and also answers with an id for the device. Each write is followed by a trim
 * of the oldest rows.
 */
#include "server/services/analytics_server.h"

#include "base/bytes/digest.h"
#include "base/bytes/gzip.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

constexpr std::string_view IntakePath = "/analytics/add-events";
constexpr std::string_view SdkPrefix = "/sdk/";

struct Route {
  std::string_view Path;
  const char* Source;
};

constexpr Route EventRoutes[] = {{IntakePath, AnalyticsServer::Intake},
                                 {"/sdk/attribution/events", AnalyticsServer::Attribution},
                                 {"/sdk/mobile-analytics/events", AnalyticsServer::MobileAnalytics},
                                 {"/sdk/app-events/events", AnalyticsServer::AppEvents}};
constexpr std::string_view SessionPath = "/sdk/attribution/session";

// The form of a batch: compressed, and no larger unpacked than any batch a client builds.
ServerCall ReadBatch(const ServerRequest& request) {
  if (!request.IsGzipped && !request.WasUnzipped) throw RequestRefused(400, "the body is not compressed");
  if (request.Body.size() > ServerCall::MaxBodySize) throw RequestRefused(413, "the request is too large");
  std::string unpacked;
  try {
    // A body unpacked earlier is taken as it stands; otherwise Gunzip is given the same limit that
    // the packed body just met.
    unpacked = request.WasUnzipped ? request.Body : Gunzip(request.Body, ServerCall::MaxBodySize);
  } catch (const FormatError& error) {
    // Both failures arrive as FormatError and differ only in their text, so the 413 depends on the
    // wording of Gunzip's message.
    if (std::string_view(error.what()).contains("too large")) throw RequestRefused(413, "the batch is too large");
    throw RequestRefused(400, "the body is not gzip");
  }
  if (unpacked.empty() || unpacked.starts_with('{') || !unpacked.contains('='))
    throw RequestRefused(400, "the body is not a form");
  const size_t query = request.Target.find('?');
  // The query is cut off: "/sdk/x?a=1" becomes "/sdk/x". Without a "?", find gives npos and substr
  // keeps the whole target.
  return ServerCall({.Method = request.Method, .Target = request.Target.substr(0, query), .Body = std::move(unpacked)});
}

}  // namespace

AnalyticsServer::AnalyticsServer(Database& database) : _database(database) {
  _database.Run(
      "CREATE TABLE IF NOT EXISTS analytics_events (seq INTEGER PRIMARY KEY AUTOINCREMENT, source TEXT, batch TEXT, "
      "env TEXT, game TEXT, sn TEXT, arrived INTEGER, event TEXT)");
  // Rows left by an earlier run are trimmed at once, not first at the next call.
  ForgetOldEvents();
}

bool AnalyticsServer::Serves(std::string_view path) { return path == IntakePath || path.starts_with(SdkPrefix); }

ServerReply AnalyticsServer::Handle(std::string_view path, const ServerRequest& request, DateTime now) {
  if (path == SessionPath) return Session(request, now);
  for (const Route& route : EventRoutes)
    if (route.Path == path) return AddEvents(route.Source, request, now);
  // Serves accepts any path below "/sdk/", so unknown ones get as far as this refusal.
  throw RequestRefused(404, "there is no such server");
}

ServerReply AnalyticsServer::AddEvents(const std::string& source, const ServerRequest& request, DateTime now) {
  const ServerCall call = ReadBatch(request);
  if (!call.Has("events")) throw RequestRefused(400, "events is missing");
  const auto events = Json::TryParse(call.Optional("events"));
  if (!events || !events->IsArray()) throw RequestRefused(400, "events is not a JSON array");
  // The whole batch is checked before the first insert, so one bad event refuses all of it. An
  // empty array passes and is answered "ok".
  for (const Json& event : events->Items())
    if (!event.IsObject()) throw RequestRefused(400, "events holds something that is not an object");

  // The intake knows a batch by the player's id; an SDK by the device.
  const std::string& batch = call.Optional(call.Has("id") ? "id" : "device");
  const std::string arrived = std::to_string(now.UnixSeconds());
  _database.InOneTransaction([&] {
    for (const Json& event : events->Items())
      _database.Run(
          "INSERT INTO analytics_events (source, batch, env, game, sn, arrived, event) VALUES (?, ?, ?, ?, ?, "
          "?, ?)",
          {source, batch, call.Optional("env"), call.Optional("game"), call.Optional("sn"), arrived, event.ToText()});
    ForgetOldEvents();
  });
  return {.Body = "ok", .ContentType = "text/plain"};
}

ServerReply AnalyticsServer::Session(const ServerRequest& request, DateTime now) {
  const ServerCall call = ReadBatch(request);
  const std::string& device = call.Required("device");
  const Json session = Json::Object({{"kind", "session"}, {"environment", call.Optional("environment")}});
  _database.Run(
      "INSERT INTO analytics_events (source, batch, env, game, sn, arrived, event) VALUES (?, ?, ?, '', '', ?, ?)",
      {Attribution, device, call.Optional("environment"), std::to_string(now.UnixSeconds()), session.ToText()});
  ForgetOldEvents();
  Json reply = Json::Object();
  // Derived from the device alone, so a device gets the same id at each session without a lookup.
  const std::string adid = Md5Hex("attribution:" + device);
  reply.Set("adid", adid);
  Json attribution = AttributionAnswer;
  attribution.Set("adid", adid);
  reply.Set("attribution", std::move(attribution));
  return {.Body = reply.ToText()};
}

// The events' numbers only grow, so the newest are those above the highest less the count kept.
void AnalyticsServer::ForgetOldEvents() {
  // With 5 kept and a highest seq of 12, rows up to 7 go and 8 to 12 stay. In an empty table MAX
  // is NULL, the comparison is never true and nothing is deleted.
  _database.Run("DELETE FROM analytics_events WHERE seq <= (SELECT MAX(seq) FROM analytics_events) - ?",
                {std::to_string(KeptEvents)});
}

// Rows come back in the order they were stored, and sessions appear among the Attribution events,
// marked by their "kind".
std::vector<AnalyticsRecord> AnalyticsServer::Records(const std::string& source) const {
  std::vector<AnalyticsRecord> records;
  for (const Database::Row& row : _database.Run(
           "SELECT source, batch, env, game, sn, arrived, event FROM analytics_events WHERE source = ? ORDER BY seq",
           {source}))
    records.push_back({row[0], row[1], row[2], row[3], row[4], std::stoll(row[5]), Json::Parse(row[6])});
  return records;
}

}  // namespace Tidewell
