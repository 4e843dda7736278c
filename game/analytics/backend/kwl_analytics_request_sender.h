#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/time/time_span.h"
#include "game/analytics/backend/kwl_analytics_request_builder.h"
#include "game/network/auto_request_sender.h"

namespace Tidewell {

class Timer;

// Sends the queue of our own analytics in batches, and keeps what is still unsent in a file for the next start. One
// cycle runs at a time: a flush during one starts the next as soon as it ends.
class KwlAnalyticsRequestSender final : public IAutoRequestSender {
public:
  static constexpr int CACHED_EVENTS_LIMIT = 500;
  static constexpr Milliseconds CHECK_QUEUE_TIMEOUT{3000};
  static constexpr Milliseconds AWAIT_ERROR_TIMEOUT{1000};
  static constexpr int REPEATS_COUNT = 2;
  static constexpr Milliseconds DEFAULT_SYNC_TIMEOUT{6000};

  static constexpr char LOCAL_CONTAINER[] = "KwlStore.json";
  static constexpr char LOCAL_CONTAINER_TEMP[] = "KwlStoreTemp.json";
  static constexpr char LOCAL_CONTAINER_BACKUP[] = "KwlStoreBackup.json";

  // The queue file.
  struct AnalyticsContainer {
    int Version = 0;
    std::vector<std::string> Data;
  };

  // From a finished send to the next; shorter while the game loads.
  static Milliseconds SyncTimeout();
  static void SetSyncTimeout(Milliseconds timeout);

  void Start() override;
  void Stop() override;
  void Flush() override;

  // Once the environment has come: what waits from before, the file's or a session's that ended, goes at once.
  void OnServersKnown();

  // Whether a cycle is under way; the quit waits for it.
  bool IsSending() const { return _isSending; }

private:
  void StartTimer(Milliseconds duration);
  void ReleaseTimer();
  void OnTimerCompleted();
  Task<> SendEvents();
  Task<> RunCycle();
  Task<bool> WriteLocal(bool evenWhenEmpty);
  Task<bool> Post(std::shared_ptr<const AnalyticEvents> batch, std::string analyticsId);
  static void ReadLocal();

  // The compressed form of the batches that could not be sent. While the intake is away the same events go again,
  // after those queued meanwhile: only the new ones are escaped and compressed.
  struct PreparedBatch;

  Ref<Timer> _synchronizationTimer;
  std::shared_ptr<PreparedBatch> _prepared;
  // The keys of what the file holds, which a clear of the queue starts again.
  struct WrittenQueue {
    uint64_t Generation = 0;
    std::vector<int64_t> Keys;
    bool operator==(const WrittenQueue&) const = default;
  };
  std::optional<WrittenQueue> _written;
  bool _isActive = false;
  bool _isSending = false;
  bool _isCyclePending = false;
};

}  // namespace Tidewell
