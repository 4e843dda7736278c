#pragma once

#include "base/events/event.h"

namespace Tidewell {

enum class DownloadingState { Progress, Wait, Completed };

struct DownloadingStatus {
  static DownloadingStatus WaitStatus() { return {1, -1, -1, DownloadingState::Wait}; }
  static DownloadingStatus CompletedStatus() { return {1, 0, 0, DownloadingState::Completed}; }

  float NormalizedProgress = 0;
  int64_t RemainedBytes = 0;
  int64_t TotalBytes = 0;  // What remained when the download began.
  DownloadingState State = DownloadingState::Progress;
};

// Carries the reports of a download to whoever shows them.
struct DownloadingProgress final : virtual Object {
  void Report(const DownloadingStatus& status) const { OnProgress.Invoke(status); }

  Event<DownloadingStatus> OnProgress;
};

}  // namespace Tidewell
