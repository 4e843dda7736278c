#pragma once

#include "game/ui/widgets/progress/anchor_progress_bar.h"

namespace Tidewell {

// A chain of anchor bars: when one is full, the next takes over.
class AnchorMultiProgressBar final : public Component {
public:
  void Initialize(float key, const std::vector<float>& sortedAnchors, int anchorsPerBar, bool animated);
  void UpdateKey(int value);
  void Release();

  // A bar's own anchors, between the midpoints to those of its neighbours.
  static std::vector<float> GetAnchors(size_t barIndex, const std::vector<float>& anchors, size_t anchorsPerBar);

  Event<float> AnchorCompleteEvent;
  Event<int> BarCompleteEvent;
  Event<> BarsCompleteEvent;

private:
  void ActivateBar(bool animated);
  void OnBarComplete();

  std::vector<Ref<AnchorProgressBar>> _bars;
  Ref<AnchorProgressBar> _currentBar;
  size_t _barIndex = 0;
  float _lastKey = 0;
  Subscriptions _barEvents;

  STORED(AnchorMultiProgressBar, Component, _bars);
};

}  // namespace Tidewell
