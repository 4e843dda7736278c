#include "server/http/https_host.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>

#include "base/bytes/files.h"
#include "base/json/json.h"
#include "server/http/http_message.h"
#include "server/local_server.h"

namespace Tidewell {
namespace {

// A client that connects and then stops: at once, in the middle of its handshake, once it is done, or with its
// request's head or body half sent.
class StalledClient {
public:
  enum class Stop { Silent, InHandshake, AfterHandshake, InHead, InBody };

  StalledClient(int port, Stop stop) : _socket(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port))};
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    // A server with every worker taken would never finish the handshake.
    const timeval limit{.tv_sec = 10};
    setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (connect(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
      throw Error("The host refused a connection");
    if (stop == Stop::Silent) return;
    if (stop == Stop::InHandshake) {
      send(_socket, "\x16\x03\x01\x02", 4, MSG_NOSIGNAL);
      return;
    }
    _context = SSL_CTX_new(TLS_client_method());
    _ssl = SSL_new(_context);
    SSL_set_fd(_ssl, _socket);
    if (SSL_connect(_ssl) != 1) throw Error("The host did not finish the handshake");
    if (stop == Stop::AfterHandshake) return;
    const std::string_view head = "POST /offers HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string text =
        stop == Stop::InHead ? std::string(head) : std::string(head) + "Content-Length: 100\r\n\r\nid=";
    SSL_write(_ssl, text.data(), static_cast<int>(text.size()));
  }
  StalledClient(const StalledClient&) = delete;
  StalledClient& operator=(const StalledClient&) = delete;

  ~StalledClient() {
    if (_ssl) SSL_free(_ssl);
    if (_context) SSL_CTX_free(_context);
    close(_socket);
  }

  // One byte more of the request's body.
  void Trickle() { SSL_write(_ssl, "x", 1); }

  // Sends a whole request for the offers, and answers the status line of the reply.
  std::string AskForOffers() {
    const std::string_view request = "POST /offers HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 4\r\n\r\nid=p";
    SSL_write(_ssl, request.data(), static_cast<int>(request.size()));
    std::string reply(64, '\0');
    const int read = SSL_read(_ssl, reply.data(), static_cast<int>(reply.size()));
    reply.resize(std::max(read, 0));
    return reply.substr(0, reply.find("\r\n"));
  }

  // Whether the host has closed the connection by then.
  bool IsClosedBy(std::chrono::steady_clock::time_point deadline) const {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      pollfd wanted{.fd = _socket, .events = POLLIN};
      if (left <= 0 || poll(&wanted, 1, static_cast<int>(left)) <= 0) return false;
      char byte;
      if (recv(_socket, &byte, 1, MSG_DONTWAIT) <= 0) return true;
    }
  }

private:
  int _socket;
  SSL_CTX* _context = nullptr;
  SSL* _ssl = nullptr;
};

int PortOfUrl(const std::string& url) { return std::stoi(url.substr(url.rfind(':') + 1)); }

// A host that serves a local server of its own. The host goes first, since its threads use the server until it ends.
struct Served {
  explicit Served(std::chrono::milliseconds requestLimit = HttpsHost::RequestLimit)
      : Host(Folder.Path(), 0, requestLimit) {
    Server.emplace(
        LocalServer::Options{.DataFolder = Folder.Path(), .StaticFolder = Folder.Path(), .PublicUrl = Host.Url()});
    Host.Serve(*Server);
  }

  const TemporaryFolder Folder;
  std::optional<LocalServer> Server;
  HttpsHost Host;
};

// Over the socket, a body that cannot be read whole is refused in the same form as every other refusal, and the host
// goes on serving.
TEST(HttpsHostTest, ABodyTooLargeOrBrokenInTransitIsRefusedClearlyAndTheHostServesOn) {
  Served served;
  HttpsHost& host = served.Host;
  httplib::Client client(host.Url());
  client.enable_server_certificate_verification(false);

  const struct {
    std::string What;
    std::string Body;
    httplib::Headers Headers;
    int Status;
  } cases[] = {
      {"too large", std::string(ServerCall::MaxBodySize + 1, 'x'), {}, 413},
      {"gzip that is none", "garbage", {{"Content-Encoding", "gzip"}}, 400},
  };
  for (const auto& test : cases) {
    const auto reply = client.Post("/analytics/add-events", test.Headers, test.Body, "application/octet-stream");
    ASSERT_TRUE(reply) << test.What;
    EXPECT_EQ(reply->status, test.Status) << test.What;
    const auto error = Json::TryParse(reply->body);
    ASSERT_TRUE(error) << test.What << ": " << reply->body;
    EXPECT_EQ((*error)["status"], Json("error")) << test.What;
  }
  const auto offers = client.Post("/offers", "id=p", "application/x-www-form-urlencoded");
  ASSERT_TRUE(offers);
  EXPECT_EQ(offers->status, 200);
}

// What the process holds in memory now, in bytes.
size_t ResidentBytes() {
  const std::string status = ReadFile("/proc/self/status").value_or("");
  const size_t at = status.find("VmRSS:");
  return at == std::string::npos ? 0 : std::stoul(status.substr(at + 6)) * 1024;
}

// Rounds of large bodies at once, half of them too large and sent without a length, so that each is read up to the
// limit before it is refused, and half answered: the host holds no more than those of a round at a time, and keeps
// little of them after. Without its bounds, each round's bodies stayed in the allocator's arenas of the workers that
// read them, and eight rounds held more than a gigabyte.
TEST(HttpsHostTest, LargeBodiesAtOnceLeaveTheHostNoLarger) {
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "the sanitizers bring an allocator of their own";
#endif
  Served served;
  const std::string piece(1 << 20, 'a');
  const std::string answered = "id=p&x=" + std::string(3'000'000, 'b');
  const auto send = [&](bool isTooLarge) {
    httplib::Client client(served.Host.Url());
    client.enable_server_certificate_verification(false);
    if (!isTooLarge) {
      const auto reply = client.Post("/offers", answered, "application/x-www-form-urlencoded");
      return reply ? reply->status : 0;
    }
    const auto reply = client.Post(
        "/offers",
        [&, sent = 0](size_t, httplib::DataSink& sink) mutable {
          if (sent++ < 17)
            sink.write(piece.data(), piece.size());
          else
            sink.done();
          return true;
        },
        "application/x-www-form-urlencoded");
    return reply ? reply->status : 0;
  };
  const size_t before = ResidentBytes();
  for (int round = 0; round < 8; ++round) {
    std::vector<std::thread> clients;
    std::vector<int> statuses(10);
    for (size_t client = 0; client < statuses.size(); ++client)
      clients.emplace_back([&, client] { statuses[client] = send(client % 2 == 0); });
    for (std::thread& client : clients) client.join();
    for (size_t client = 0; client < statuses.size(); ++client)
      EXPECT_EQ(statuses[client] == 200, client % 2 == 1) << "round " << round << ", client " << client;
  }
  const size_t after = ResidentBytes();
  std::printf("held before: %zu MB, after 8 rounds: %zu MB\n", before >> 20, after >> 20);
  EXPECT_LT(after, before + (64 << 20));
}

// Clients that stall hold only their own connections, and each for a second at most: everybody else is answered as
// soon as with nobody stalled.
TEST(HttpsHostTest, StalledClientsDelayNoOtherClient) {
  Served served;
  HttpsHost& host = served.Host;
  const auto answerTime = [&] {
    const auto start = std::chrono::steady_clock::now();
    httplib::Client client(host.Url());
    client.enable_server_certificate_verification(false);
    const auto offers = client.Post("/offers", "id=p", "application/x-www-form-urlencoded");
    EXPECT_TRUE(offers && offers->status == 200);
    return std::chrono::steady_clock::now() - start;
  };
  const auto alone = answerTime();

  std::vector<std::unique_ptr<StalledClient>> stalled;
  for (const auto stop : {StalledClient::Stop::InBody, StalledClient::Stop::InHead, StalledClient::Stop::InHandshake,
                          StalledClient::Stop::Silent})
    for (int count = 0; count < 12; ++count)
      stalled.push_back(std::make_unique<StalledClient>(PortOfUrl(host.Url()), stop));
  const auto stalledAt = std::chrono::steady_clock::now();
  EXPECT_LT(answerTime(), alone + std::chrono::milliseconds(500));

  for (const auto& client : stalled) EXPECT_TRUE(client->IsClosedBy(stalledAt + std::chrono::seconds(3)));
}

// Clients that send their requests a byte at a time, each byte sooner than the gap that counts as a stall, are closed
// once the request's time is up, and meanwhile everybody else is answered at once. The limit is shortened from its
// ten seconds, to watch it pass. The host has served and closed other connections first, whose memory and socket
// numbers the new ones may take: each connection is watched as its own, from its own handshake.
TEST(HttpsHostTest, ARequestThatTricklesInIsClosedWhenItsTimeIsUpAndHoldsUpNobody) {
  constexpr auto limit = std::chrono::seconds(2);
  Served served(limit);
  HttpsHost& host = served.Host;
  const auto ask = [&] {
    httplib::Client client(host.Url());
    client.enable_server_certificate_verification(false);
    const auto offers = client.Post("/offers", "id=p", "application/x-www-form-urlencoded");
    EXPECT_TRUE(offers && offers->status == 200);
  };
  for (int count = 0; count < 20; ++count) ask();
  std::this_thread::sleep_for(limit + std::chrono::milliseconds(300));

  // They connect a few at a time, each sending a byte between, so that all are trickling well within the limit; then
  // each sends its next byte soon after the last.
  std::vector<std::unique_ptr<StalledClient>> trickling;
  std::atomic<bool> areAllIn = false;
  std::atomic<bool> stops = false;
  std::chrono::steady_clock::time_point began;
  std::thread trickle([&] {
    while (trickling.size() < 100) {
      for (int count = 0; count < 20; ++count)
        trickling.push_back(std::make_unique<StalledClient>(PortOfUrl(host.Url()), StalledClient::Stop::InBody));
      for (const auto& client : trickling) client->Trickle();
    }
    began = std::chrono::steady_clock::now();
    areAllIn = true;
    while (!stops) {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      for (const auto& client : trickling) client->Trickle();
    }
  });
  while (!areAllIn) std::this_thread::sleep_for(std::chrono::milliseconds(10));

  const auto start = std::chrono::steady_clock::now();
  ask();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

  std::this_thread::sleep_until(began + limit + std::chrono::milliseconds(1500));
  stops = true;
  trickle.join();
  for (const auto& stalled : trickling)
    EXPECT_TRUE(stalled->IsClosedBy(std::chrono::steady_clock::now() + std::chrono::milliseconds(100)));
}

// The time limit is each connection's own: one that follows others that have closed, and takes the socket that one of
// them had, is served for as long as it goes on asking.
TEST(HttpsHostTest, AConnectionIsNeverClosedForTheTimeOfOneBeforeIt) {
  Served served(std::chrono::seconds(1));
  const auto connect = [&] {
    auto client = std::make_unique<httplib::Client>(served.Host.Url());
    client->enable_server_certificate_verification(false);
    client->set_keep_alive(true);
    return client;
  };
  for (int before = 0; before < 5; ++before) {
    const auto reply = connect()->Post("/offers", "id=p", "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply && reply->status == 200);
  }
  const auto client = connect();
  for (int request = 0; request < 10; ++request) {
    const auto reply = client->Post("/offers", "id=p", "application/x-www-form-urlencoded");
    EXPECT_TRUE(reply && reply->status == 200) << "request " << request;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
}

// Requests that reach a new host at once, each on a connection of its own that was open before, are all answered. The
// first that the host reads sets up what its library keeps for every later one; the thread checks' build sees that
// only through cmake/tsan.supp.
TEST(HttpsHostTest, ClientsThatSpeakAtOnceAreAllAnswered) {
  Served served;
  HttpsHost& host = served.Host;
  std::vector<std::unique_ptr<StalledClient>> clients;
  for (int count = 0; count < 12; ++count)
    clients.push_back(std::make_unique<StalledClient>(PortOfUrl(host.Url()), StalledClient::Stop::AfterHandshake));
  std::vector<std::thread> speakers;
  std::vector<std::string> replies(clients.size());
  for (size_t index = 0; index < clients.size(); ++index)
    speakers.emplace_back([&, index] { replies[index] = clients[index]->AskForOffers(); });
  for (std::thread& speaker : speakers) speaker.join();
  for (const std::string& reply : replies) EXPECT_EQ(reply, "HTTP/1.1 200 OK");
}

}  // namespace
}  // namespace Tidewell
