#include "server/http/https_host.h"

#include <httplib.h>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "server/http/certificate.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

constexpr const char* Loopback = "127.0.0.1";

// A connection holds a worker from its first byte to its last, also while its client keeps it idle or stalls in the
// middle of a request, and the server answers one request at a time anyway: the workers are many, so that stalled
// clients leave enough for everybody else.
constexpr size_t Workers = 64;
// A client on loopback sends its handshake, its request's head and its body at once, so a gap of a second is a
// client that has stalled, and its connection goes.
constexpr time_t ReadTimeoutSeconds = 1;

void Answer(const ServerReply& reply, httplib::Response& response) {
  response.status = reply.Status;
  response.set_content(reply.Body, reply.ContentType.c_str());
}

// A body that could not be read whole is answered in the form of every other refusal.
ServerReply Unreadable(bool isTooLarge) {
  const Json error = Json::Object(
      {{"status", "error"}, {"error", isTooLarge ? "the request is too large" : "the body cannot be read"}});
  return {isTooLarge ? 413 : 400, error.ToText()};
}

}  // namespace

struct HttpsHost::Listener {
  httplib::SSLServer Server;
  std::thread Thread;
  int Socket = -1;  // That listens.
};

HttpsHost::HttpsHost(const std::string& dataFolder, int port) : _certificateFile(dataFolder + "/server.crt") {
  const std::string keyFile = dataFolder + "/server.key";
  if (!ReadFile(_certificateFile) || !ReadFile(keyFile)) WriteLoopbackCertificate(_certificateFile, keyFile);
  _listener.reset(new Listener{httplib::SSLServer(_certificateFile.c_str(), keyFile.c_str()), {}});
  auto& server = _listener->Server;
  if (!server.is_valid()) throw Error(Format("{} or its key cannot be read.", _certificateFile));

  // The library's default would share the port with another server in silence.
  server.set_socket_options([listener = _listener.get()](int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listener->Socket = socket;
  });
  server.new_task_queue = [] { return new httplib::ThreadPool(Workers); };
  server.set_keep_alive_timeout(1).set_read_timeout(ReadTimeoutSeconds).set_tcp_nodelay(true);
  _port = port == 0 ? server.bind_to_any_port(Loopback) : server.bind_to_port(Loopback, port) ? port : -1;
  if (_port < 0) throw Error(Format("Port {} is not free.", port));
  // The library listens with room for five connections not yet taken, which a few clients that connect at once
  // overflow, and the next then waits a second for its handshake to be sent again. Listening again widens the room.
  listen(_listener->Socket, SOMAXCONN);
}

HttpsHost::~HttpsHost() {
  _listener->Server.stop();
  if (_listener->Thread.joinable()) _listener->Thread.join();
}

std::string HttpsHost::Url() const { return Format("https://{}:{}", Loopback, _port); }

void HttpsHost::Serve(LocalServer& server) {
  _listener->Server.Get(".*", [&server](const httplib::Request& request, httplib::Response& response) {
    Answer(server.Handle({request.method, request.target}), response);
  });

  // The body is read here, already unzipped, because the library would refuse a form of more than a few kilobytes.
  _listener->Server.Post(".*", [&server](const httplib::Request& request, httplib::Response& response,
                                         const httplib::ContentReader& read) {
    std::string body;
    bool isTooLarge = false;
    const bool isWhole = !request.is_multipart_form_data() && read([&](const char* bytes, size_t length) {
      isTooLarge = body.append(bytes, length).size() > ServerCall::MaxBodySize;
      return !isTooLarge;
    });
    const bool wasUnzipped = request.get_header_value("Content-Encoding") == "gzip";
    Answer(isWhole ? server.Handle({.Method = request.method,
                                    .Target = request.target,
                                    .Body = std::move(body),
                                    .WasUnzipped = wasUnzipped})
                   : Unreadable(isTooLarge),
           response);
  });

  _listener->Thread = std::thread([this] { _listener->Server.listen_after_bind(); });
  while (!_listener->Server.is_running()) std::this_thread::yield();
}

}  // namespace Tidewell
