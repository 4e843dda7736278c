#pragma once

#include <optional>
#include <string>

#include "base/json/json.h"
#include "base/time/date_time.h"
#include "server/http/http_message.h"

namespace Tidewell {

// Tells a client where every other server is, and what the time is.
class EnvironmentServer {
public:
  explicit EnvironmentServer(std::string publicUrl) : _url(std::move(publicUrl)) {}

  ServerReply Container(const ServerCall& call, DateTime now) const;
  static ServerReply SignedTime(DateTime now);
  // The monitoring configuration's answer for the production state servers: this server's own, under the path that
  // the state servers of the other deployments take.
  ServerReply MonitorConfiguration(const ServerCall& call) const;

  // Where the other deployments' state servers are served, "/adapters/state" below it as above.
  static constexpr std::string_view StateServerPrefix = "/BUS";

  Json Overrides = Json::Object();
  // The players who may use the testers' tools, as "repus" lists them; nobody unless set.
  std::optional<std::string> Testers;

private:
  std::string _url;
};

}  // namespace Tidewell
