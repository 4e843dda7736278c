#include "server/http/https_host.h"

#include <httplib.h>
#include <malloc.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

#include "base/async/scope_guard.h"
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
// clients, each held for a request's time limit at most, leave enough for everybody else.
constexpr size_t Workers = 256;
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

// What the request's head says its body holds; 0 when it says nothing, and more than any body when it is no number.
uint64_t DeclaredLength(const httplib::Request& request) {
  if (!request.has_header("Content-Length")) return 0;
  const std::string text = request.get_header_value("Content-Length");
  uint64_t length = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  return error == std::errc() && end == text.data() + text.size() ? length : UINT64_MAX;
}

// The host's many workers would each take an arena of the allocator's for its own, and keep there the largest body it
// had read; and every large block freed raises the size from which blocks come from the system and go back to it, so
// that the next ones stay in the arenas. A few rounds of large requests grew the server by more than a gigabyte that it
// never gave back. Blocks of a megabyte or more go back as they are freed, and the arenas are few.
void BoundWhatTheHeapKeeps() {
  static const bool isBound = [] {
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_ARENA_MAX, 4);
    return true;
  }();
  (void)isBound;
}

// Closes a connection whose request has not arrived whole in time: the library's own limit is on the gap between two
// reads, which a client that sends a byte at a time never reaches, holding its worker for as long as it likes. A
// connection is watched from its handshake until its request has been read, and again from its answer until the next
// one has: SSLs are keyed here, each with its socket, and an SSL leaves as it is freed, before its socket is closed, so
// a socket shut down here is never another connection's.
class RequestDeadlines {
public:
  explicit RequestDeadlines(std::chrono::milliseconds limit) : _limit(limit), _thread([this] { Watch(); }) {}
  RequestDeadlines(const RequestDeadlines&) = delete;
  RequestDeadlines& operator=(const RequestDeadlines&) = delete;

  ~RequestDeadlines() {
    {
      const std::lock_guard lock(_mutex);
      _stops = true;
    }
    _wake.notify_one();
    _thread.join();
  }

  // Watches the connections of this context from their handshakes on.
  void Serve(SSL_CTX* context) {
    SslIndex();  // Before any connection, so that each is let go of as it is freed.
    SSL_CTX_set_ex_data(context, ContextIndex(), this);
    SSL_CTX_set_info_callback(context, [](const SSL* ssl, int where, int) {
      if (!(where & SSL_CB_HANDSHAKE_START)) return;
      auto* const self = static_cast<RequestDeadlines*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), ContextIndex()));
      if (self) self->Begin(const_cast<SSL*>(ssl));
    });
  }

  // The request has been read whole: its answer takes the time it needs.
  void Answering(const SSL* ssl) { SetDeadline(ssl, Clock::time_point::max()); }
  // The answer is on its way: it and the next request have the limit again.
  void Answered(const SSL* ssl) { SetDeadline(ssl, Clock::now() + _limit); }

private:
  using Clock = std::chrono::steady_clock;

  struct Watched {
    int Socket;
    Clock::time_point Deadline;
  };

  static int ContextIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
  }

  // The SSL being freed is the first argument of the callback, the watcher the second.
  static int SslIndex() {
    static const int index = SSL_get_ex_new_index(
        0, nullptr, nullptr, nullptr, [](void* ssl, void* watcher, CRYPTO_EX_DATA*, int, long, void*) {
          if (watcher) static_cast<RequestDeadlines*>(watcher)->End(static_cast<SSL*>(ssl));
        });
    return index;
  }

  void Begin(SSL* ssl) {
    const std::lock_guard lock(_mutex);
    if (_watched.contains(ssl)) return;  // A later handshake of the same connection.
    SSL_set_ex_data(ssl, SslIndex(), this);
    _watched.emplace(ssl, Watched{SSL_get_fd(ssl), Clock::now() + _limit});
  }

  void End(const SSL* ssl) {
    const std::lock_guard lock(_mutex);
    _watched.erase(ssl);
  }

  void SetDeadline(const SSL* ssl, Clock::time_point deadline) {
    const std::lock_guard lock(_mutex);
    if (const auto watched = _watched.find(ssl); watched != _watched.end()) watched->second.Deadline = deadline;
  }

  void Watch() {
    std::unique_lock lock(_mutex);
    while (!_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return _stops; })) {
      const auto now = Clock::now();
      for (auto& [ssl, watched] : _watched)
        if (watched.Deadline <= now) {
          // The worker's read ends at once, and the library closes the connection.
          shutdown(watched.Socket, SHUT_RDWR);
          watched.Deadline = Clock::time_point::max();
        }
    }
  }

  const std::chrono::milliseconds _limit;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::map<const SSL*, Watched> _watched;
  bool _stops = false;
  std::thread _thread;  // Last, so that it starts on what stands.
};

}  // namespace

struct HttpsHost::Listener {
  Listener(const std::string& certificateFile, const std::string& keyFile, std::chrono::milliseconds requestLimit)
      : Deadlines(requestLimit), Server(certificateFile.c_str(), keyFile.c_str()) {}

  RequestDeadlines Deadlines;  // First, so that it outlives every connection of the server.
  httplib::SSLServer Server;
  std::thread Thread;
  int Socket = -1;  // That listens.
};

HttpsHost::HttpsHost(const std::string& dataFolder, int port, std::chrono::milliseconds requestLimit)
    : _certificateFile(dataFolder + "/server.crt") {
  BoundWhatTheHeapKeeps();
  const std::string keyFile = dataFolder + "/server.key";
  if (!ReadFile(_certificateFile) || !ReadFile(keyFile)) WriteLoopbackCertificate(_certificateFile, keyFile);
  _listener = std::make_unique<Listener>(_certificateFile, keyFile, requestLimit);
  auto& server = _listener->Server;
  if (!server.is_valid()) throw Error(Format("{} or its key cannot be read.", _certificateFile));
  _listener->Deadlines.Serve(server.ssl_context());

  // The library's default would share the port with another server in silence.
  server.set_socket_options([listener = _listener.get()](int socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listener->Socket = socket;
  });
  server.new_task_queue = [] { return new httplib::ThreadPool(Workers); };
  server.set_payload_max_length(ServerCall::MaxBodySize);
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
  RequestDeadlines& deadlines = _listener->Deadlines;
  _listener->Server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
    deadlines.Answering(request.ssl);
    Answer(server.Handle({request.method, request.target}), response);
    deadlines.Answered(request.ssl);
  });

  // The body is read here, already unzipped, because the library would refuse a form of more than a few kilobytes.
  _listener->Server.Post(
      ".*", [&](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read) {
        const ScopeGuard answered([&] { deadlines.Answered(request.ssl); });
        // Too large by its own word: refused before a byte of it is kept. The library passes over what is sent of it,
        // so that the client, which sends it all before it listens, hears why.
        if (DeclaredLength(request) > ServerCall::MaxBodySize) {
          read([](const char*, size_t) { return false; });
          return Answer(Unreadable(true), response);
        }
        std::string body;
        bool isTooLarge = false;
        const bool isWhole = !request.is_multipart_form_data() && read([&](const char* bytes, size_t length) {
          isTooLarge = body.append(bytes, length).size() > ServerCall::MaxBodySize;
          return !isTooLarge;
        });
        deadlines.Answering(request.ssl);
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
