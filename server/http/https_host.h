#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace Tidewell {

class LocalServer;

// Serves a LocalServer over HTTPS, on loopback only: the protocol has no player login.
class HttpsHost {
public:
  // A request that has not arrived whole so long after its connection's handshake, or after the answer before it on
  // the same connection, is closed.
  static constexpr std::chrono::milliseconds RequestLimit = std::chrono::seconds(10);

  // Takes the port at once, any free one for 0. The certificate is `dataFolder`/server.crt, made at the first start.
  // Only a test shortens the limit, to watch it pass.
  HttpsHost(const std::string& dataFolder, int port, std::chrono::milliseconds requestLimit = RequestLimit);
  ~HttpsHost();

  std::string Url() const;
  const std::string& CertificateFile() const { return _certificateFile; }

  // Answers on threads of its own from now until the host is destroyed; `server` must live that long.
  void Serve(LocalServer& server);

private:
  struct Listener;

  std::string _certificateFile;
  std::unique_ptr<Listener> _listener;
  int _port;
};

}  // namespace Tidewell
