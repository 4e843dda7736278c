#include "game/analytics/backend/kwl_analytics_request_sender.h"

#include <filesystem>

#include "base/bytes/gzip.h"
#include "base/json/json.h"
#include "base/text/format.h"
#include "engine/loop/engine.h"
#include "game/analytics/backend/write_kwl_analytics_command.h"
#include "game/core/files/data_folders.h"
#include "game/core/files/file_utility.h"
#include "game/core/log/log.h"
#include "game/core/session/session.h"
#include "game/core/tasks/thread_commands.h"
#include "game/core/timers/timer.h"
#include "game/network/network_service.h"
#include "game/network/requests/request_compression.h"

namespace Tidewell {
namespace {

// What the process keeps across sessions: the file is read once, at the first start.
struct SenderProcessState final : EngineModule {
  Milliseconds SyncTimeout = KwlAnalyticsRequestSender::DEFAULT_SYNC_TIMEOUT;
  int ContainerVersion = 0;
  bool HasReadLocal = false;
};

SenderProcessState& ProcessState() { return Engine::Module<SenderProcessState>(); }

std::string QueuePath(const char* name) { return PersistentDataUtility::GetPath(name); }

void WriteQueueFile(const AnalyticEvents& events, int version) {
  const size_t first = events.size() > KwlAnalyticsRequestSender::CACHED_EVENTS_LIMIT
                           ? events.size() - KwlAnalyticsRequestSender::CACHED_EVENTS_LIMIT
                           : 0;
  Json data = Json::Array();
  data.Items().reserve(events.size() - first);
  for (size_t index = first; index < events.size(); ++index) data.Add(events[index].second->GetDate());
  Json container = Json::Object();
  container.Set("Version", version);
  container.Set("Data", std::move(data));

  const std::string path = QueuePath(KwlAnalyticsRequestSender::LOCAL_CONTAINER);
  const std::string temp = QueuePath(KwlAnalyticsRequestSender::LOCAL_CONTAINER_TEMP);
  FileUtility::WriteBytes(temp, container.ToText());
  if (FileUtility::Exists(path))
    std::filesystem::rename(path, QueuePath(KwlAnalyticsRequestSender::LOCAL_CONTAINER_BACKUP));
  std::filesystem::rename(temp, path);
}

}  // namespace

// Built on a worker only, one cycle at a time. The form is the parameters, then the events' array, escaped.
struct KwlAnalyticsRequestSender::PreparedBatch {
  std::vector<int64_t> Keys;  // Of the events compressed so far, in their order.
  std::string Prefix;
  GzipStream Stream{GzipLevel::Fastest};
  std::string Body;  // The whole request for Keys.

  explicit PreparedBatch(std::string prefix) : Prefix(std::move(prefix)) {
    Stream.Append(Prefix + std::string(Prefix.empty() ? "" : "&") + "events=");
  }

  // Whether the batch begins with the events compressed here, so that only its end is new.
  bool Continues(const AnalyticEvents& batch, const std::string& prefix) const {
    if (prefix != Prefix || batch.size() < Keys.size()) return false;
    for (size_t index = 0; index < Keys.size(); ++index)
      if (batch[index].first != Keys[index]) return false;
    return true;
  }

  void Extend(const AnalyticEvents& batch) {
    if (batch.size() == Keys.size() && !Body.empty()) return;
    for (size_t index = Keys.size(); index < batch.size(); ++index) {
      Stream.Append(RequestCompression::FormEscaped((index == 0 ? "[" : ",") + batch[index].second->GetDate()));
      Keys.push_back(batch[index].first);
    }
    Body = Stream.Finished(RequestCompression::FormEscaped("]"));
  }
};

Milliseconds KwlAnalyticsRequestSender::SyncTimeout() { return ProcessState().SyncTimeout; }

void KwlAnalyticsRequestSender::SetSyncTimeout(Milliseconds timeout) { ProcessState().SyncTimeout = timeout; }

void KwlAnalyticsRequestSender::Start() {
  // A reload keeps the queue, which already holds what the file holds.
  if (!std::exchange(ProcessState().HasReadLocal, true)) ReadLocal();
  if (_isActive) Log::Error("KwlAnalyticsRequestSender is already started");
  _isActive = true;
  StartTimer(SyncTimeout());
}

void KwlAnalyticsRequestSender::Stop() {
  _isActive = false;
  ReleaseTimer();
}

void KwlAnalyticsRequestSender::Flush() { OnTimerCompleted(); }

void KwlAnalyticsRequestSender::OnServersKnown() {
  if (_isActive && KwlAnalyticsRequestBuilder::Count() > 0) Flush();
}

void KwlAnalyticsRequestSender::StartTimer(Milliseconds duration) {
  ReleaseTimer();
  _synchronizationTimer = Timer::Create(duration, Repeat::No, AutoStart::No);
  _synchronizationTimer->CompletedEvent.Subscribe(this, &KwlAnalyticsRequestSender::OnTimerCompleted).Detach();
  _synchronizationTimer->Start();
}

void KwlAnalyticsRequestSender::ReleaseTimer() {
  if (const auto timer = std::exchange(_synchronizationTimer, nullptr)) timer->Release();
}

void KwlAnalyticsRequestSender::OnTimerCompleted() {
  ReleaseTimer();
  if (_isSending) {
    _isCyclePending = true;
    return;
  }
  SendEvents().Forget();
}

Task<> KwlAnalyticsRequestSender::SendEvents() {
  _isSending = true;
  do {
    _isCyclePending = false;
    co_await RunCycle();
  } while (_isCyclePending);
  _isSending = false;
}

Task<> KwlAnalyticsRequestSender::RunCycle() {
  AnalyticEvents popped;
  const uint64_t generation = KwlAnalyticsRequestBuilder::Generation();
  if (!KwlAnalyticsRequestBuilder::TryPopActions(popped)) {
    if (_isActive && !_isCyclePending) StartTimer(CHECK_QUEUE_TIMEOUT);
    co_return;
  }

  // The worker holds it too: a session that ends stops the wait, not the work.
  const auto batch = std::make_shared<const AnalyticEvents>(std::move(popped));
  bool isSent = false;
  // Until the environment has come there is nowhere to send to; the batch waits.
  const auto network = Session::Service::TryGet<INetworkService>();
  if (network && network->TryGetVariable("bearServer")) {
    try {
      isSent = co_await Post(batch, network->KwlAnalyticsIdentifier());
    } catch (const CancelledError&) {
    } catch (const std::exception& error) {
      // Nothing is lost: the batch is kept, and goes again.
      Log::Warning(Format("KwlAnalyticsRequestSender: {} events wait, the intake could not be reached: {}",
                          batch->size(), error.what()),
                   LogTag::Network);
    }
  }

  // A batch that failed goes back, also after a stop: the session that follows sends it.
  if (!isSent) KwlAnalyticsRequestBuilder::AddEvents(*batch, generation);
  co_await WriteLocal(isSent);
  if (_isActive && !_isCyclePending) StartTimer(isSent ? SyncTimeout() : AWAIT_ERROR_TIMEOUT);
}

Task<bool> KwlAnalyticsRequestSender::Post(std::shared_ptr<const AnalyticEvents> batch, std::string analyticsId) {
  RequestParameters parameters;
  WriteKwlAnalyticsCommand::WriteParameters(parameters, analyticsId);
  std::string prefix = RequestCompression::DictionaryToByteArray(parameters);

  // While the intake is away the same batch goes again and again, longer by what was queued meanwhile: what was
  // compressed before is kept, and the new events are added to it.
  auto prepared = _prepared && _prepared->Continues(*batch, prefix) ? _prepared : nullptr;
  _prepared = nullptr;
  prepared = co_await ThreadFuncCommand<std::shared_ptr<PreparedBatch>>{[batch, prefix, prepared] {
               auto built = prepared ? prepared : std::make_shared<PreparedBatch>(prefix);
               built->Extend(*batch);
               return built;
             }}.Execute();
  _prepared = prepared;
  parameters["events"] = std::nullopt;
  co_await WriteKwlAnalyticsCommand::PostCompressed(
      prepared->Body, WriteKwlAnalyticsCommand::DescribeBatch(parameters, batch->size()), REPEATS_COUNT);
  _prepared = nullptr;
  co_return true;
}

Task<bool> KwlAnalyticsRequestSender::WriteLocal(bool evenWhenEmpty) {
  AnalyticEvents peeked;
  // After a send the file must lose what was sent, or the next start would send it again.
  if (!KwlAnalyticsRequestBuilder::TryPeekActions(peeked) && !evenWhenEmpty) co_return true;
  // The file already holds what has not changed since it was written.
  std::vector<int64_t> keys;
  keys.reserve(peeked.size());
  for (const auto& [key, data] : peeked) keys.push_back(key);
  if (_writtenKeys && *_writtenKeys == keys) co_return true;
  _writtenKeys = std::nullopt;
  const auto events = std::make_shared<const AnalyticEvents>(std::move(peeked));
  const int version = ++ProcessState().ContainerVersion;
  try {
    co_await ThreadActionCommand{[events, version] { WriteQueueFile(*events, version); }}.Execute();
    _writtenKeys = std::move(keys);
    co_return true;
  } catch (const CancelledError&) {
    co_return false;  // The work goes on without the session.
  } catch (const std::exception& error) {
    Log::Error(std::string("KwlAnalyticsRequestSender could not write the local analytics file: ") + error.what());
    co_return false;
  }
}

void KwlAnalyticsRequestSender::ReadLocal() {
  const std::string path = QueuePath(LOCAL_CONTAINER);
  try {
    if (!FileUtility::Exists(path)) return;
    const Json container = Json::Parse(FileUtility::ReadText(path));
    const Json* version = container.Find("Version");
    if (!version || !version->IsInteger() || version->As<int64_t>() < 1)
      return Log::Error("broken local analytics file");
    const Json* data = container.Find("Data");
    if (!data || !data->IsArray()) return;
    std::vector<std::string> texts;
    for (const Json& item : data->Items()) texts.push_back(item.String());
    KwlAnalyticsRequestBuilder::AddEvents(texts);
  } catch (const std::exception& error) {
    Log::Exception(error);
  }
}

}  // namespace Tidewell
