#include "game/analytics/backend/kwl_analytics_request_sender.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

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

// Built on a worker only, one cycle at a time. The form is the parameters, then the events' array, escaped. A batch
// that failed goes again behind the events queued meanwhile, so it is kept as runs of events, each compressed apart,
// and only the events that no run holds are compressed again.
struct KwlAnalyticsRequestSender::PreparedBatch {
  // Events are known by their data, not their keys alone: a clear starts the keys again.
  struct Run {
    AnalyticEvents Events;
    GzipPiece Piece;  // Each event with the comma before it.
  };

  std::string Prefix;
  std::string Body;
  std::unordered_map<const IAnalyticEventData*, std::shared_ptr<const Run>> Runs;  // By their first event.
  // The whole batch that Body holds, by key and address: the runs and the head keep those events alive, so no other
  // event can take one of their addresses, and nothing needs to count their owners again at each attempt.
  Ref<IAnalyticEventData> Head;
  std::vector<std::pair<int64_t, const IAnalyticEventData*>> Order;

  // Whether Body is this batch already, as it is when nothing was queued since the last attempt.
  bool Holds(const AnalyticEvents& batch, const std::string& prefix) const {
    return prefix == Prefix && !Body.empty() &&
           std::ranges::equal(batch, Order, [](const auto& event, const auto& held) {
             return event.first == held.first && event.second.Get() == held.second;
           });
  }

  void Build(const AnalyticEvents& batch, const std::string& prefix) {
    if (Holds(batch, prefix)) return;
    if (prefix != Prefix) Runs.clear();
    Prefix = prefix;
    Body.clear();

    // The first event has no comma before it: it goes with the head, which is small and made each time.
    const GzipPiece head = DeflatePiece(Prefix + (Prefix.empty() ? "" : "&") + "events=" +
                                            RequestCompression::FormEscaped("[" + batch.front().second->GetDate()),
                                        GzipLevel::Fastest);
    const GzipPiece tail = DeflatePiece(RequestCompression::FormEscaped("]"), GzipLevel::Fastest);
    std::unordered_map<const IAnalyticEventData*, std::shared_ptr<const Run>> used;
    std::vector<const GzipPiece*> pieces{&head};
    for (size_t index = 1; index < batch.size();) {
      if (const auto found = Runs.find(batch[index].second.Get()); found != Runs.end()) {
        const auto& run = found->second;
        if (index + run->Events.size() <= batch.size() &&
            std::equal(run->Events.begin(), run->Events.end(), batch.begin() + static_cast<ptrdiff_t>(index))) {
          pieces.push_back(&run->Piece);
          used.emplace(found->first, run);
          index += run->Events.size();
          continue;
        }
      }
      // New events, up to where a kept run begins.
      auto run = std::make_shared<Run>();
      std::string text;
      do {
        text += RequestCompression::FormEscaped("," + batch[index].second->GetDate());
        run->Events.push_back(batch[index]);
        ++index;
      } while (index < batch.size() && !Runs.contains(batch[index].second.Get()));
      run->Piece = DeflatePiece(text, GzipLevel::Fastest);
      pieces.push_back(&run->Piece);
      used.emplace(run->Events.front().second.Get(), std::move(run));
    }
    pieces.push_back(&tail);
    Body = GzipJoined(pieces);
    Head = batch.front().second;
    Order.clear();
    Order.reserve(batch.size());
    for (const auto& [key, data] : batch) Order.emplace_back(key, data.Get());
    Runs = std::move(used);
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
  const auto batch = std::make_shared<AnalyticEvents>(std::move(popped));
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

  // A batch that failed goes back, also after a stop: the session that follows sends it. While the intake is away
  // that is the whole queue at every cycle, so once nothing else holds the batch its events are moved, not copied.
  if (!isSent && batch.use_count() == 1)
    KwlAnalyticsRequestBuilder::AddEvents(std::move(*batch), generation);
  else if (!isSent)
    KwlAnalyticsRequestBuilder::AddEvents(*batch, generation);
  co_await WriteLocal(isSent);
  if (_isActive && !_isCyclePending) StartTimer(isSent ? SyncTimeout() : AWAIT_ERROR_TIMEOUT);
}

Task<bool> KwlAnalyticsRequestSender::Post(std::shared_ptr<const AnalyticEvents> batch, std::string analyticsId) {
  RequestParameters parameters;
  WriteKwlAnalyticsCommand::WriteParameters(parameters, analyticsId);
  std::string prefix = RequestCompression::DictionaryToByteArray(parameters);

  // While the intake is away the same events go again and again, with those queued meanwhile before them: what was
  // compressed before is kept, and only the new events are added; a batch that has not changed needs no worker.
  auto prepared = std::exchange(_prepared, nullptr);
  if (!prepared || !prepared->Holds(*batch, prefix)) {
    prepared = co_await ThreadFuncCommand<std::shared_ptr<PreparedBatch>>{[batch, prefix, prepared]() mutable {
                 auto built = prepared ? std::move(prepared) : std::make_shared<PreparedBatch>();
                 built->Build(*batch, prefix);
                 batch.reset();  // So that a failed batch can be handed back without a copy.
                 return built;
               }}.Execute();
  }
  _prepared = prepared;
  parameters["events"] = std::nullopt;
  co_await WriteKwlAnalyticsCommand::PostCompressed(
      prepared->Body, WriteKwlAnalyticsCommand::DescribeBatch(parameters, batch->size()), REPEATS_COUNT);
  _prepared = nullptr;
  co_return true;
}

Task<bool> KwlAnalyticsRequestSender::WriteLocal(bool evenWhenEmpty) {
  // After a send the file must lose what was sent, or the next start would send it again.
  WrittenQueue written{KwlAnalyticsRequestBuilder::Generation(), KwlAnalyticsRequestBuilder::Keys(CACHED_EVENTS_LIMIT)};
  if (written.Keys.empty() && !evenWhenEmpty) co_return true;
  // The file holds the end of the queue, which while the intake is away stays as it was, since a batch that failed
  // goes back behind what was queued meanwhile: the keys tell, and the events are copied only for a write.
  if (_written == written) co_return true;
  _written = std::nullopt;
  AnalyticEvents peeked;
  KwlAnalyticsRequestBuilder::TryPeekActions(peeked, CACHED_EVENTS_LIMIT);
  const auto events = std::make_shared<const AnalyticEvents>(std::move(peeked));
  const int version = ++ProcessState().ContainerVersion;
  try {
    co_await ThreadActionCommand{[events, version] { WriteQueueFile(*events, version); }}.Execute();
    _written = std::move(written);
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
