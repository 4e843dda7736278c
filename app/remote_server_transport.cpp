/*
 * Carries web requests through a curl transport, after pointing those meant for the content's game
 * server at the configured one. Replies come back unchanged, but in Send one that reports a
 * damaged farm also raises an alert.
 */
#include "app/remote_server_transport.h"

#include "app/local_server_transport.h"
#include "base/json/json.h"
#include "game/profile/state/damaged_farm_alert.h"

namespace Tidewell {
namespace {

class RemoteServerTransport final : public IWebTransport {
public:
  RemoteServerTransport(std::string serverUrl, std::string caFile)
      : _serverUrl(std::move(serverUrl)), _network(NewCurlTransport(std::move(caFile))) {}

  // A server that finds the stored farm damaged says so; its player is told that, not that the connection failed.
  Task<WebResponse> Send(WebRequest request, CancellationToken token) override {
    WebResponse response = co_await _network->Send(Redirected(std::move(request)), token);
    if (const auto damage = DamageIn(response)) ShowDamagedFarmAlert(*damage);
    co_return response;
  }

  WebResponse SendBlocking(const WebRequest& request) override { return _network->SendBlocking(Redirected(request)); }

private:
  static std::optional<std::string> DamageIn(const WebResponse& response) {
    if (response.Status != 500) return std::nullopt;
    const auto reply = Json::TryParse(response.Body);
    // A 500 whose body is no JSON object, or lacks a damaged field that is exactly true, is an
    // ordinary failure. Without an error string the result is an empty text, not nullopt, so the
    // alert still shows.
    const Json* damaged = reply && reply->IsObject() ? reply->Find("damaged") : nullptr;
    if (!damaged || *damaged != Json(true)) return std::nullopt;
    const Json* error = reply->Find("error");
    return error && error->IsString() ? error->String() : std::string();
  }

  WebRequest Redirected(WebRequest request) const {
    // The slash in the test keeps out a longer host name that merely begins alike.
    if (request.Url.starts_with(std::string(GameServerUrl) + "/"))
      request.Url.replace(0, GameServerUrl.size(), _serverUrl);
    return request;
  }

  std::string _serverUrl;
  Ref<IWebTransport> _network;
};

}  // namespace

// Trailing slashes are dropped because a redirected URL keeps the slash that opens its path, which
// would otherwise be doubled.
Ref<IWebTransport> NewRemoteServerTransport(std::string serverUrl, std::string caFile) {
  while (serverUrl.ends_with('/')) serverUrl.pop_back();
  if (!serverUrl.starts_with("https://")) throw Error("The server's address must start with https://");
  return New<RemoteServerTransport>(std::move(serverUrl), std::move(caFile));
}

}  // namespace Tidewell
