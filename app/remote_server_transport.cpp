#include "app/remote_server_transport.h"

#include "app/local_server_transport.h"

namespace Tidewell {
namespace {

class RemoteServerTransport final : public IWebTransport {
public:
  RemoteServerTransport(std::string serverUrl, std::string caFile)
      : _serverUrl(std::move(serverUrl)), _network(NewCurlTransport(std::move(caFile))) {}

  Task<WebResponse> Send(WebRequest request, CancellationToken token) override {
    return _network->Send(Redirected(std::move(request)), token);
  }

  WebResponse SendBlocking(const WebRequest& request) override { return _network->SendBlocking(Redirected(request)); }

private:
  WebRequest Redirected(WebRequest request) const {
    if (request.Url.starts_with(std::string(GameServerUrl) + "/"))
      request.Url.replace(0, GameServerUrl.size(), _serverUrl);
    return request;
  }

  std::string _serverUrl;
  Ref<IWebTransport> _network;
};

}  // namespace

Ref<IWebTransport> NewRemoteServerTransport(std::string serverUrl, std::string caFile) {
  while (serverUrl.ends_with('/')) serverUrl.pop_back();
  if (!serverUrl.starts_with("https://")) throw Error("The server's address must start with https://");
  return New<RemoteServerTransport>(std::move(serverUrl), std::move(caFile));
}

}  // namespace Tidewell
