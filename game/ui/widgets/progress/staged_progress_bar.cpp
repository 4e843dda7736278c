/*
 * Fills a mask by the number of thresholds reached plus the share of the way to the next, which
 * works for thresholds in any order. With stages 10, 20, 40 and progress 30, that is (2 + 0.5) /
 * 3.
 */
#include "game/ui/widgets/progress/staged_progress_bar.h"

#include <algorithm>

#include "engine/canvas/graphics/image.h"

namespace Tidewell {

REGISTER_STORED(StagedProgressBar);

void StagedProgressBar::UpdateBar(const std::vector<int>& stages, int currentProgress) const {
  float reached = 0;
  int64_t from = 0;
  int64_t to = INT32_MAX;
  for (const int64_t threshold : stages) {
    if (threshold <= currentProgress) {
      ++reached;
      from = std::max(from, threshold);
    } else {
      to = std::min(to, threshold);
    }
  }
  const float share = to > from ? static_cast<float>(currentProgress - from) / static_cast<float>(to - from) : 0;
  _progressBarMask->SetFillAmount(stages.empty() ? 0 : (share + reached) / static_cast<float>(stages.size()));
}

}  // namespace Tidewell
