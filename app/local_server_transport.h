#pragma once

#include <chrono>
#include <list>
#include <memory>

#include "base/events/event.h"
#include "base/json/json.h"
#include "engine/web/web.h"

namespace Tidewell {

class LocalServer;

// The address under which the content knows the game's servers.
inline constexpr std::string_view GameServerUrl = "https://tidewell.local";

// A way for a test to make the server misbehave.
struct ServerFault {
  enum class Kind {
    DropRequest,  // The server never hears of it.
    DropReply,    // The server acts on it, and the client never hears of that.
    CutOff,       // The server acts on it, and the connection breaks halfway through the reply.
    Delay,        // It reaches the server after `Duration`.
    Status500,
    Reply,  // `Body` comes back with `Status` in place of the server's answer: an error marker, a refusal, or garbage.
  };
  static constexpr int Always = -1;

  Kind What = Kind::DropRequest;
  std::string Path = "/";  // It hits the requests whose path starts with this.
  int Count = 1;           // How many of them.
  TimeSpan Duration{};
  std::string Body;
  int Status = 200;
};

// Runs the local server inside the game, and carries requests to it with no socket. No other host can be reached.
class LocalServerTransport final : public IWebTransport {
public:
  // The database is in the engine's data folder; `staticFolder` is what the server publishes.
  explicit LocalServerTransport(std::string staticFolder);
  ~LocalServerTransport() override;

  Task<WebResponse> Send(WebRequest request, CancellationToken token) override;
  WebResponse SendBlocking(const WebRequest& request) override;
  bool IsOnThisDevice() const override { return true; }

  // Throws when the server could not open its database.
  LocalServer& Server() const;
  bool HasServer() const { return _server != nullptr; }

  // The stored state of the player who plays on this device; null before the first read.
  Json PlayerState() const;
  void SetPlayerState(Json state);

  // How long the main thread has waited for the server, which it does only on the virtual clock. A real window answers
  // on a worker, so benchmarks of frames leave this out.
  std::chrono::nanoseconds InlineAnswerTime() const { return _inlineAnswerTime; }

  // A request meets the oldest fault that fits it.
  void Fail(ServerFault fault) { _faults.push_back(std::move(fault)); }
  void ClearFaults() { _faults.clear(); }
  bool HasFaults() const { return !_faults.empty(); }

  Event<WebRequest> OnRequest;

private:
  class AnsweringThread;

  std::optional<ServerFault> TakeFault(const std::string& url);
  // What a request that meets a fault gets; the others go straight to Deliver.
  Task<WebResponse> Misbehave(ServerFault fault, WebRequest request, CancellationToken token);
  Task<WebResponse> Deliver(WebRequest request);
  std::optional<std::string> StorageDamage() const;
  void RememberStoredFarm();

  std::shared_ptr<LocalServer> _server;
  std::string _failure;  // Why there is no server: every request is answered with it.
  bool _isStorageDamaged = false;
  bool _isStoredFarmKnown = false;  // The preferences say that the database holds the farm of this device's player.
  std::list<ServerFault> _faults;
  std::chrono::nanoseconds _inlineAnswerTime{};
  std::unique_ptr<AnsweringThread> _answering;  // Only on the virtual clock.
};

}  // namespace Tidewell
