#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace Tidewell {

class Image;

// A fill on which every stage takes the same length, however far apart their thresholds are.
class StagedProgressBar final : public Component {
public:
  void UpdateBar(const std::vector<int>& stages, int currentProgress) const;

private:
  Ref<Image> _progressBarMask;

  STORED(StagedProgressBar, Component, _progressBarMask);
};

}  // namespace Tidewell
