#include "app/local_server_transport.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/diagnostics/console.h"
#include "base/diagnostics/errors.h"
#include "engine/device/device_info.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/loop/waits.h"
#include "engine/loop/workers.h"
#include "engine/storage/preferences.h"
#include "game/core/global/global_constants.h"
#include "game/profile/state/damaged_farm_alert.h"
#include "server/local_server.h"
#include "server/state/state_store.h"
#include "server/storage/database.h"

namespace Tidewell {
namespace {

constexpr char PlayerStateTable[] = "state";

// The player whose farm the database of this folder has held. A folder played only on a server elsewhere has none.
constexpr char StoredFarmKey[] = "local_server.stored_farm";

// Never the device's clock, which a test may have set wrong.
std::function<DateTime()> ServerClock() {
  const auto start = Engine::Current().Options().VirtualStart;
  if (start) return [start] { return *start + Time::RealTime(); };
  const TimeSpan shift = Engine::Current().Options().ClockShift;
  if (shift == TimeSpan{}) return &DateTime::SystemNow;
  return [shift] { return DateTime::SystemNow() + shift; };
}

std::string PlayerOfThisDevice() {
  const std::string stored =
      Preferences::GetString(Global::Preferences::USER_ID, "an:" + DeviceInfo::Current().UniqueId);
  return Preferences::GetString(Global::Commands::Parameters::DEBUG_USER_ID, stored);
}

// Once the database has held this player's farm, a database that holds none of it has lost it.
std::optional<std::string> PlayerWithAStoredFarm() {
  const std::string player = PlayerOfThisDevice();
  return Preferences::GetString(StoredFarmKey) == player ? std::optional(player) : std::nullopt;
}

WebResponse AnswerInProcess(LocalServer& server, const WebRequest& request) {
  if (!request.Url.starts_with(std::string(GameServerUrl) + "/"))
    return WebResponse::Failed("Couldn't resolve host name");
  ServerReply reply = server.Handle({.Method = request.Method,
                                     .Target = request.Url.substr(GameServerUrl.size()),
                                     .Body = request.Body,
                                     .IsGzipped = FindHeader(request.Headers, "Content-Encoding") == "gzip"});
  WebHeaders headers{{"Content-Type", reply.ContentType}, {"Content-Length", std::to_string(reply.Body.size())}};
  return WebResponse::Received(reply.Status, request.Method == "HEAD" ? "" : std::move(reply.Body), std::move(headers));
}

WebResponse Answer(const std::shared_ptr<LocalServer>& server, const std::string& failure, const WebRequest& request) {
  if (server) return AnswerInProcess(*server, request);
  return WebResponse::Received(500, Json::Object({{"status", "error"}, {"error", failure}}).ToText(),
                               {{"Content-Type", "application/json"}});
}

}  // namespace

// Where the server answers on the virtual clock: at once, while the main thread waits, and on a core of its own, so
// that the server's work leaves the game's caches as a remote server's would.
class LocalServerTransport::AnsweringThread {
public:
  AnsweringThread() : _thread([this](const std::stop_token& stop) { Serve(stop); }) {}

  WebResponse Run(std::function<WebResponse()> answer) {
    std::unique_lock lock(_mutex);
    std::exception_ptr failure;
    std::optional<WebResponse> response;
    _job = [&] {
      try {
        response = answer();
      } catch (...) {
        failure = std::current_exception();
      }
    };
    _changed.notify_all();
    _changed.wait(lock, [&] { return !_job; });
    if (failure) std::rethrow_exception(failure);
    return std::move(*response);
  }

private:
  void Serve(const std::stop_token& stop) {
    std::unique_lock lock(_mutex);
    while (_changed.wait(lock, stop, [&] { return _job != nullptr; })) {
      _job();
      _job = nullptr;
      _changed.notify_all();
    }
  }

  std::mutex _mutex;
  std::condition_variable_any _changed;
  std::function<void()> _job;
  std::jthread _thread;  // Last, so that it starts on what stands and stops before it goes.
};

LocalServerTransport::LocalServerTransport(std::string staticFolder) {
  // A server whose database is damaged answers every request with an error, as a remote one would, so that the
  // player is told and the saved farm is left as it is.
  try {
    _server = std::make_shared<LocalServer>(LocalServer::Options{.DataFolder = Engine::Current().Options().DataFolder,
                                                                 .StaticFolder = std::move(staticFolder),
                                                                 .PublicUrl = std::string(GameServerUrl),
                                                                 .Clock = ServerClock(),
                                                                 .StoredPlayer = PlayerWithAStoredFarm()});
  } catch (const DatabaseError& error) {
    _failure = error.what();
    _isStorageDamaged = error.IsDamaged;
    Console::Error(_failure);
  } catch (const std::exception& error) {
    _failure = error.what();
    Console::Error(_failure);
  }
  if (Engine::Current().HasVirtualClock()) _answering = std::make_unique<AnsweringThread>();
}

LocalServerTransport::~LocalServerTransport() = default;

LocalServer& LocalServerTransport::Server() const {
  if (!_server) throw Error(_failure);
  return *_server;
}

Task<WebResponse> LocalServerTransport::Send(WebRequest request, CancellationToken token) {
  OnRequest.Invoke(request);
  auto fault = TakeFault(request.Url);
  if (!fault) return Deliver(std::move(request));
  return Misbehave(*std::move(fault), std::move(request), std::move(token));
}

Task<WebResponse> LocalServerTransport::Misbehave(ServerFault fault, WebRequest request, CancellationToken token) {
  switch (fault.What) {
    case ServerFault::Kind::DropRequest:
      co_return WebResponse::Failed("Couldn't connect to server");
    case ServerFault::Kind::DropReply:
      co_await Deliver(std::move(request));
      co_return WebResponse::Failed("Connection reset by peer");
    case ServerFault::Kind::CutOff: {
      // As a socket reports it: the headers promised more than came, and what came is kept.
      WebResponse response = co_await Deliver(std::move(request));
      response.Body.resize(response.Body.size() / 2);
      response.Result = WebResult::ConnectionError;
      response.Error = "Transferred a partial file";
      co_return response;
    }
    case ServerFault::Kind::Delay:
      co_await DelayRealTime(fault.Duration, token);
      co_return co_await Deliver(std::move(request));
    case ServerFault::Kind::Status500:
      co_return WebResponse::Received(500, "Internal Server Error");
    case ServerFault::Kind::Reply:
      co_return WebResponse::Received(fault.Status, fault.Body);
  }
  std::unreachable();
}

WebResponse LocalServerTransport::SendBlocking(const WebRequest& request) { return Answer(_server, _failure, request); }

Json LocalServerTransport::PlayerState() const {
  if (!_server) return Json();
  const auto record = _server->States().Find(PlayerStateTable, PlayerOfThisDevice());
  return record ? record->Document : Json();
}

void LocalServerTransport::SetPlayerState(Json state) {
  const std::string player = PlayerOfThisDevice();
  auto record = Server().States().Find(PlayerStateTable, player).value_or(StateStore::Record());
  if (!state.Contains("_id")) state.Set("_id", player);
  record.Document = std::move(state);
  Server().States().Save(PlayerStateTable, player, record);
}

std::optional<ServerFault> LocalServerTransport::TakeFault(const std::string& url) {
  for (ServerFault& fault : _faults) {
    if (fault.Count == 0 || !url.starts_with(std::string(GameServerUrl) + fault.Path)) continue;
    if (fault.Count != ServerFault::Always) --fault.Count;
    return fault;
  }
  return std::nullopt;
}

Task<WebResponse> LocalServerTransport::Deliver(WebRequest request) {
  const auto onProgress = std::exchange(request.OnProgress, nullptr);
  // Moved on, never copied: the request holds the whole body.
  auto answer = [server = _server, failure = _failure, request = std::move(request)] {
    return Answer(server, failure, request);
  };

  // A commit waits for the disk, which a player must not feel; a test must find the server at rest between frames.
  WebResponse response;
  if (_answering) {
    const auto begin = std::chrono::steady_clock::now();
    response = _answering->Run(std::move(answer));
    _inlineAnswerTime += std::chrono::steady_clock::now() - begin;
  } else {
    response = co_await ComputeOnWorker(std::move(answer));
  }
  // The farm is kept on this device, so its damage is no matter of the connection. The request fails as it would
  // have, and its own alert gives way to this one.
  if (const auto damage = StorageDamage(); damage && !response.IsSuccess()) ShowDamagedFarmAlert(*damage);
  RememberStoredFarm();
  if (onProgress) onProgress(std::ssize(response.Body), std::ssize(response.Body));
  co_return response;
}

// Said in the preferences as soon as the database holds the farm, which its first read stores.
void LocalServerTransport::RememberStoredFarm() {
  if (!_server || _isStoredFarmKnown) return;
  const std::string player = PlayerOfThisDevice();
  if (!_server->HoldsStateOf(player)) return;
  Preferences::SetString(StoredFarmKey, player);
  _isStoredFarmKnown = true;
}

std::optional<std::string> LocalServerTransport::StorageDamage() const {
  if (_server) return _server->StorageDamage();
  return _isStorageDamaged ? std::optional(_failure) : std::nullopt;
}

}  // namespace Tidewell
