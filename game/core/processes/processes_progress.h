#pragma once

#include <vector>

#include "base/events/event.h"
#include "game/core/processes/progress_reporter.h"

namespace Tidewell {

// Folds the reports of many reporters into one weighted fraction and one sum of downloaded bytes.
class ProcessesProgress final : public virtual Object {
public:
  void RegisterProgressReporter(const IProcessProgressReporter& reporter);
  void Report(const IProcessProgressReporter& reporter, float progress);
  void Report(const IProcessProgressReporter& reporter, int64_t downloadedSize);
  void Clear() { _shares.clear(); }

  Event<float> ProgressValueChangedEvent;
  Event<int64_t> DownloadedSizeChangedEvent;

private:
  struct Share {
    const IProcessProgressReporter* Reporter;  // Only compared.
    int Weight = 0;
    float Progress = 0;
    int64_t DownloadedSize = 0;
  };

  Share& ShareOf(const IProcessProgressReporter& reporter);
  float WeightedProgress() const;

  std::vector<Share> _shares;
};

}  // namespace Tidewell
